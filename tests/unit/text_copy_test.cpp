// Every copy of a text into a fixed buffer cuts where a character ends: the password field of a
// datagram, a control's WM_GETTEXT and the list's column texts alike.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/StandardControls.h"
#include "platform/system/WindowSystem.h"
#include "protocol/DevicePacket.h"
#include "text/TextCopy.h"
#include "text/Utf8.h"

namespace {

struct CutCase {
  const char* text;
  std::size_t maxBytes;
  std::size_t kept;
};

TEST(TextCopy, CutsOnlyWhereACharacterEnds) {
  const CutCase cases[] = {
      {"abc", 5, 3},
      {"abc", 2, 2},
      {"a\xC3\xA9", 2, 1},  // é would be split
      {"a\xC3\xA9", 3, 3},
      {"\xE6\xB8\xAC\xE8\xA9\xA6", 4, 3},  // 測試: the second character does not fit
      {"\xF0\x9F\x98\x80x", 3, 0},         // a four-byte character
      {"\x80\x80\x80\x80\x80", 2, 2},      // stray continuation bytes stand alone
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(utf8::PrefixLength(c.text, c.maxBytes), c.kept) << c.text;
    char buf[16];
    EXPECT_EQ(CopyTextToBuffer(buf, static_cast<int>(c.maxBytes + 1), c.text),
              static_cast<int>(c.kept));
    EXPECT_EQ(std::string(buf), std::string(c.text, c.kept));
  }
}

TEST(TextCopy, WindowTextAndPasswordAreCutTheSameWay) {
  RegisterDialogControls();
  for (const char* cls : {"Static", "NoSuchClass"}) {
    HWND w = ::CreateWindowExA(0, cls, "a\xC3\xA9", 0, 0, 0, 10, 10, nullptr, 0);
    ASSERT_NE(w, nullptr);
    char buf[3] = {'x', 'x', 'x'};
    EXPECT_EQ(::SendMessage(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)), 1) << cls;
    EXPECT_STREQ(buf, "a") << cls;
    ::DestroyWindow(w);
  }
  DEVICE_PACKET p;
  p.SetPassword("1234567\xC3\xA9");  // the ninth byte would split é
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.password), 8), std::string("1234567\0", 8));
}

}  // namespace
