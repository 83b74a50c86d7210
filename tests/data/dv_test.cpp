/*
 * Checks the module's dv method on numeric strings: the digit expected for each input, the message
 * thrown for a non-digit, and a limit of fifteen characters.
 */
#include "data/dm.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace {

class CheckDigit : public ::testing::Test {
protected:
    // A fresh module for each test, to call dv on.
    Tfdm module;
};

TEST_F(CheckDigit, WeightsFromTheRightModulus11)
{
    // The empty string and '0' both give 0, and leading zeros change nothing: '001' and '1' both
    // give 8.
    const std::vector<std::pair<QString, int>> cases = {
        {"", 0},          {"0", 0},         {"4", 1},         {"9", 6},           {"11", 1},
        {"12", 9},        {"15", 0},        {"001", 8},       {"1", 8},           {"100", 9},
        {"123", 8},       {"123456789", 6}, {QString(15, '1'), 1}, {QString(15, '9'), 2},
        {"000000000000001", 8},             {"890903938", 8},
    };
    for (const auto &[number, digit] : cases)
        EXPECT_EQ(module.dv(number), digit) << number.toStdString();
}

TEST_F(CheckDigit, ANonDigitFailsNamingTheRightmostOne)
{
    // Each expected message quotes the rightmost non-digit, such as 'b' in 'a1b2' and '.' in
    // '1-2.3'; a non-ASCII digit counts as a non-digit.
    const std::vector<std::pair<QString, QString>> cases = {
        {"12 3", "' ' is not a valid integer value"}, {"1-2.3", "'.' is not a valid integer value"},
        {"a1b2", "'b' is not a valid integer value"}, {"+1", "'+' is not a valid integer value"},
        {"1\t", "'\t' is not a valid integer value"}, {"١", "'١' is not a valid integer value"},
    };
    for (const auto &[number, message] : cases) {
        try {
            module.dv(number);
            ADD_FAILURE() << "no error for " << number.toStdString();
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

TEST_F(CheckDigit, MoreThanFifteenCharactersAreRefused)
{
    // Sixteen characters throw whatever they hold.
    EXPECT_THROW(module.dv(QString(16, '1')), EConvertError);
    EXPECT_THROW(module.dv("0" + QString(15, '9')), EConvertError); // even a leading zero has no weight
    EXPECT_NO_THROW(module.dv(QString(15, '9')));
}

} // namespace
