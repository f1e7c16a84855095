// Test names for a table of cases run one fixture each (TEST_P): a case's words become its name, so
// "a knife against police 11 away" runs as .../AKnifeAgainstPolice11Away_0 and a failure says which case.
#pragma once

#include <cctype>
#include <gtest/gtest.h>
#include <string>

// The words in CamelCase with everything but letters and digits left out, and the case's place in the table
// after them (two cases may share their words).
inline std::string CaseWordsName(const char* words, size_t index) {
    std::string name;
    bool upper = true;
    for (const char* p = words; *p; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch < 0x80 && std::isalnum(ch)) {
            name += upper ? static_cast<char>(std::toupper(ch)) : static_cast<char>(ch);
            upper = false;
        } else {
            upper = true;
        }
    }
    return name + "_" + std::to_string(index);
}

// The name generator for INSTANTIATE_TEST_SUITE_P over cases whose first field is their words.
struct TCaseName {
    template <class Info> std::string operator()(const Info& info) const {
        return CaseWordsName(info.param.name, info.index);
    }
};
