#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sim {

// UTF-8 to code page 1250 through iconv; nullopt when iconv cannot do it.
std::optional<std::vector<std::uint8_t>> toCp1250(std::string_view utf8);

// The identification texts the station answers with, in UTF-8.
constexpr std::string_view kTypeText = "ZORVAN VEDU – ekvitermní regulátor";
constexpr std::string_view kVersionText = "Verze 2.14, řídicí program č. 7";
// The type text of another model, for a station put in another's place.
constexpr std::string_view kOtherTypeText = "ZORVAN VEDU-K – kaskádový regulátor";

// The two texts in code page 1250, converted once; empty when iconv could not convert them.
const std::vector<std::uint8_t>& typeTextCp1250();
const std::vector<std::uint8_t>& versionTextCp1250();
const std::vector<std::uint8_t>& otherTypeTextCp1250();

}  // namespace sim
