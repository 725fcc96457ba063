// The program's loadable libraries as the program opens them: this test is linked as the program is
// (trivolute_program_runtime: its C++ library linked in, the library with its shared one), so
// values and exceptions cross between them as they would between the program and the sky, the
// inscription or the sheet library.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kit/LoadableModule.h"

namespace {

using AcrossEntry = void (*)(std::string&, std::vector<std::string>&, bool);

AcrossEntry across() {
    std::string why;
    return reinterpret_cast<AcrossEntry>(LoadableModule::entry("libtrivolute_test_across.so", "trivoluteAcross", why));
}

TEST(LoadableModule, StringsAndListsCrossBothWays) {
    const AcrossEntry entry = across();
    ASSERT_NE(entry, nullptr);
    std::string text = "short";
    std::vector<std::string> list(3, std::string(100, 'a'));
    entry(text, list, false);
    EXPECT_EQ(text, std::string(1000, 'x'));
    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(list[0], std::string(100, 'a'));
    EXPECT_EQ(list[3], std::string(200, 'y'));
    EXPECT_EQ(list[49], "a string too long for the small-string buffer");
    // Freed here what the library allocated, and grown again.
    list.erase(list.begin() + 1, list.end());
    list.shrink_to_fit();
    text += std::string(5000, 'z');
    EXPECT_EQ(text.size(), 6000u);
}

TEST(LoadableModule, AnExceptionThrownInTheLibraryIsCaughtInTheProgram) {
    const AcrossEntry entry = across();
    ASSERT_NE(entry, nullptr);
    std::string text;
    std::vector<std::string> list;
    std::string caught;
    try {
        entry(text, list, true);
    } catch (const std::exception& e) {
        caught = e.what();
    }
    EXPECT_EQ(caught, "thrown in the library after xxx");
}

TEST(LoadableModule, AMissingLibraryOrEntryIsNamedInOneLine) {
    const struct {
        const char *library, *symbol, *named;
    } cases[] = {
        {"libtrivolute_no_such_library.so", "trivoluteAcross", "libtrivolute_no_such_library.so"},
        {"libtrivolute_test_across.so", "trivoluteNoSuchEntry", "has no trivoluteNoSuchEntry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        std::string why;
        EXPECT_EQ(LoadableModule::entry(c.library, c.symbol, why), nullptr);
        EXPECT_NE(why.find(c.named), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
}

}  // namespace
