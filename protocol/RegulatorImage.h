#pragma once

#include <cstdint>

// The decoded contents of the regulator's data tables, in host byte order. Zero until a table
// is read; a failed read leaves a group as it was.

struct EquithermData {  // table 0
    float WaterAt0;
    float WaterAt20;
};

struct SensorConfig {  // tables 1 and 2
    std::uint8_t Type;
    std::uint8_t DecimalPoint;
    float RangeStart;
    float RangeEnd;
};

struct Aux3Data {  // table 3
    float Value1;
    float Value2;
    float Value3;
};

struct RegulationData {  // table 4
    float BaseHeaterDrop;
    float BaseHeaterRise;
    float PeakHeaterDrop;
    float PeakHeaterRise;
    std::uint8_t RegulationType;
    std::int16_t ServoRunTime;
    std::int16_t DeadBand;
    std::int16_t YoutFilter;
    std::int16_t AuxWord;
};

struct ErrorRelaysData {  // table 5
    std::uint8_t Relay1Mode;
    std::uint8_t Relay2Mode;
    std::uint8_t AuxBytes[3];
};

struct OtherSettingsData {  // table 6
    std::int16_t Filter;
    std::int16_t Password;
    std::uint8_t KeypadLock;
    std::uint8_t AuxByte;
};

struct BusAddressData {  // table 7
    std::uint8_t Address;
    std::int16_t AuxWord;
};

struct DayProgram {  // tables 8 (Monday) to 14 (Sunday)
    float Shift[4];
    std::uint8_t Hour[4];
    std::uint8_t Minute[4];
};

struct ClockData {  // table 15
    std::uint8_t Second;
    std::uint8_t Minute;
    std::uint8_t Hour;
    std::uint8_t Weekday;  // 1 = Monday
    std::uint8_t Day;
    std::uint8_t Month;  // 1 = January
    std::uint8_t Year;   // last two digits
};

struct MeasurementsData {  // table 16, read only
    float WaterTemp;
    float OutdoorTemp;
    std::uint8_t AuxByte1;
    float SetpointTemp;
    float Attenuation;
    std::uint8_t AuxByte2;
};

struct PidData {  // table 17
    float Gain;
    float Integral;
    float Derivative;
};

struct Aux19Data {  // table 19
    std::uint8_t Byte1;
    std::uint8_t Byte2;
    float Value1;
    float Value2;
};

struct RegulatorImage {
    EquithermData Equitherm{};
    SensorConfig Sensor1{};
    SensorConfig Sensor2{};
    Aux3Data Aux3{};
    RegulationData Regulation{};
    ErrorRelaysData ErrorRelays{};
    OtherSettingsData OtherSettings{};
    BusAddressData BusAddress{};
    DayProgram Week[7]{};
    ClockData Clock{};
    MeasurementsData Measurements{};
    PidData Pid{};
    Aux19Data Aux19{};
};
