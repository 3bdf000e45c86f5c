// Which language the program speaks: the option, the stored choice, the system.
#include <gtest/gtest.h>

#include "LanguageChoice.h"

namespace {

// One row of the order of precedence: an empty option or stored text means that nothing was given
// there.
struct ChoiceCase {
    const char* name;
    const char* option;
    const char* stored;
    const char* system;
    Language chosen;
};

// Each row runs as a test of its own, so one failing row doesn't hide the others.
class ChosenLanguage : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChosenLanguage, theOptionThenTheStoredChoiceThenTheSystem) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(LanguageChoice::Choose(QString::fromLatin1(c.option), QString::fromLatin1(c.stored),
                                     QLocale(QString::fromLatin1(c.system))),
              c.chosen);
}

// Slovak systems get Czech, and other systems in the rows get English. An unknown code falls
// through to the next source: "xx" with "en" stored gives English even on a Czech system. The
// row's name becomes part of the test's name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Language, ChosenLanguage,
    ::testing::Values(ChoiceCase{"czechSystem", "", "", "cs_CZ", Language::Czech},
                      ChoiceCase{"slovakSystem", "", "", "sk_SK", Language::Czech},
                      ChoiceCase{"germanSystem", "", "", "de_DE", Language::English},
                      ChoiceCase{"cLocale", "", "", "C", Language::English},
                      ChoiceCase{"storedOverSystem", "", "en", "cs_CZ", Language::English},
                      ChoiceCase{"optionOverStored", "cs", "en", "de_DE", Language::Czech},
                      ChoiceCase{"nonsenseStoredIsIgnored", "", "klingon", "sk_SK", Language::Czech},
                      ChoiceCase{"nonsenseOptionIsIgnored", "xx", "en", "cs_CZ", Language::English}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(LanguageChoice, codesBothWays) {
    for (Language language : {Language::Czech, Language::English})
        EXPECT_EQ(LanguageChoice::FromCode(LanguageChoice::Code(language)), language);
    // Codes are matched by case: "CS" is no code, and neither is an empty text.
    EXPECT_FALSE(LanguageChoice::FromCode(QStringLiteral("CS")).has_value());
    EXPECT_FALSE(LanguageChoice::FromCode(QString()).has_value());
}

}  // namespace
