/*
 * Exercises the standard dialog controls through window messages: the IP address control's fields,
 * digits, dots and backspace; the edit control's byte limit, upper-case conversion and paste; and
 * a push button reporting its click to its parent. The fixture registers the controls before each
 * test and resets the window system afterwards, so no window carries over. Make creates a visible
 * child window and gives it focus, and Type delivers text one WM_CHAR per code point, as typing
 * would. A last test checks that SecureWipe zeroes a string's whole buffer in place.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/StandardControls.h"
#include "platform/system/SecureWipe.h"
#include "platform/system/WindowSystem.h"

namespace {

class DialogControls : public ::testing::Test {
 protected:
  void SetUp() override { RegisterDialogControls(); }
  void TearDown() override { ResetWindowSystem(); }

  HWND Make(const char* className, DWORD style, const char* text = "") {
    HWND h = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20,
                             nullptr, 7);
    SetFocus(h);
    return h;
  }
  static void Type(HWND h, const std::u32string& text) {
    // Each code point becomes one WM_CHAR, so '\b' acts as Backspace and a non-ASCII character
    // arrives as a single character.
    for (char32_t c : text) SendMessage(h, WM_CHAR, static_cast<WPARAM>(c), 0);
  }
  static std::string TypedInto(HWND h, const std::u32string& text) {
    Type(h, text);
    return h->text;
  }
};

struct IpCase {
  const char* name;
  std::u32string typed;
  const char* text;
  DWORD address;
  int filled;
};

// Traces: for "256", the '6' would make 256 and is refused, leaving 25 in the top byte; in "1234"
// the full field 123 (0x7B) moves on, and the 4 starts the second field; with no fifth field, the
// last dot is ignored and 4 and 5 make 45 (0x2D); the second backspace crosses back and deletes
// the 1.
TEST_F(DialogControls, IpAddressFieldsTakeDigitsUpTo255AndMoveOnWithDot) {
  const IpCase cases[] = {
      {"full address", U"10.0.0.5", "10.0.0.5", 0x0A000005, 4},
      {"256 refused", U"256", "25...", 0x19000000, 1},
      {"letters refused", U"1a2b", "12...", 0x0C000000, 1},
      {"three digits move on", U"1234", "123.4..", 0x7B040000, 2},
      {"dot after moving on by itself", U"192.168.1.1", "192.168.1.1", 0xC0A80101, 4},
      {"dot in a blank field stays", U"1..2", "1.2..", 0x01020000, 2},
      {"backspace crosses into the field before", U"1.2\b\b3", "3...", 0x03000000, 1},
      {"no fifth field", U"1.2.3.4.5", "1.2.3.45", 0x0102032D, 4},
  };
  for (const IpCase& c : cases) {
    HWND ip = Make("SysIPAddress32", WS_TABSTOP);
    EXPECT_EQ(TypedInto(ip, c.typed), c.text) << c.name;
    // Prefilled so the test shows that IPM_GETADDRESS overwrites the whole value.
    DWORD address = 0xDEADBEEF;
    // IPM_GETADDRESS returns the number of non-blank fields; blank fields read as 0.
    EXPECT_EQ(SendMessage(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)), c.filled)
        << c.name;
    EXPECT_EQ(address, c.address) << c.name;
    DestroyWindow(ip);
  }
}

TEST_F(DialogControls, IpAddressSetClearAndBlank) {
  HWND ip = Make("SysIPAddress32", 0);
  EXPECT_NE(SendMessage(ip, IPM_ISBLANK, 0, 0), 0);
  SendMessage(ip, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 0, 10));
  EXPECT_EQ(ip->text, "192.168.0.10");
  EXPECT_EQ(SendMessage(ip, IPM_ISBLANK, 0, 0), 0);
  // Entering a field selects it: typing replaces the old value.
  SendMessage(ip, IPM_SETFOCUS, 2, 0);
  Type(ip, U"7");
  EXPECT_EQ(ip->text, "192.168.7.10");
  SendMessage(ip, IPM_CLEARADDRESS, 0, 0);
  DWORD address = 1;
  // After clearing, no field is filled and the address reads as 0.
  EXPECT_EQ(SendMessage(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address)), 0);
  EXPECT_EQ(address, 0u);
  // Text it could not have shown itself reads as blank fields.
  SendMessage(ip, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("1.300.x"));
  EXPECT_EQ(ip->text, "1...");
}

struct EditCase {
  const char* name;
  DWORD style;
  std::size_t limit;
  std::u32string typed;
  const char* text;
};

// The limit counts UTF-8 bytes: "1234567" plus é would need 9 bytes and is refused, while "123456"
// plus é makes exactly 8, so x no longer fits; a backspace removes the three-byte 中 whole.
TEST_F(DialogControls, EditTypingKeepsTheByteLimitAndCase) {
  const EditCase cases[] = {
      {"upper case typed", ES_UPPERCASE, 17, U"0a-bc", "0A-BC"},
      {"limit in bytes", 0, 8, U"123456789", "12345678"},
      {"two-byte character does not fit the last byte", 0, 8, U"1234567\u00e9", "1234567"},
      {"two-byte character fits", 0, 8, U"123456\u00e9x", "123456\u00e9"},
      {"backspace takes a whole character", 0, 8, U"ab\u4e2d\b", "ab"},
      {"control characters are not text", 0, 8,
       U"a\r\t\x1b"
       U"b",
       "ab"},
  };
  for (const EditCase& c : cases) {
    HWND edit = Make("Edit", c.style);
    SendMessage(edit, EM_LIMITTEXT, c.limit, 0);
    EXPECT_EQ(TypedInto(edit, c.typed), c.text) << c.name;
    DestroyWindow(edit);
  }
}

// WM_SETTEXT bypasses both the limit and ES_UPPERCASE, so the six lower-case bytes stay as given.
TEST_F(DialogControls, EditPlacedTextIsNeitherLimitedNorConverted) {
  HWND edit = Make("Edit", ES_UPPERCASE);
  SendMessage(edit, EM_LIMITTEXT, 4, 0);
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abcdef"));
  EXPECT_EQ(edit->text, "abcdef");
  // Over the limit already: nothing more can be typed, but deleting works.
  SendMessage(edit, EM_SETSEL, 100, 100);  // caret at the end
  Type(edit, U"g\b");
  EXPECT_EQ(edit->text, "abcde");
}

// A paste is cut to fit: after "123456", the 7 makes 7 bytes and the two-byte é would make 9, so
// only the 7 goes in; only the first line is pasted; a selection is removed first, which frees its
// bytes.
TEST_F(DialogControls, EditPasteIsCutAtTheLimitWithoutSplittingACharacter) {
  struct Case {
    const char* name;
    const char* before;
    bool selectAll;
    const char* pasted;
    const char* after;
  } cases[] = {
      {"cut at the limit", "", false, "123456789", "12345678"},
      {"never half a character", "123456", false, "7\u00e9", "1234567"},
      {"first line only", "", false, "ab\r\ncd", "ab"},
      {"replaces the selection", "12345678", true, "xyz", "xyz"},
  };
  for (const Case& c : cases) {
    // Password style, showing that these paste rules hold for password fields too.
    HWND edit = Make("Edit", ES_PASSWORD);
    SendMessage(edit, EM_LIMITTEXT, 8, 0);
    SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.before));
    if (c.selectAll)
      SendMessage(edit, EM_SETSEL, 0, -1);
    else
      SendMessage(edit, EM_SETSEL, 100, 100);
    SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.pasted));
    EXPECT_EQ(edit->text, c.after) << c.name;
    DestroyWindow(edit);
  }
}

// The parent records the wParam of each WM_COMMAND; a push button's BM_CLICK sends
// MAKEWPARAM(IDOK, BN_CLICKED), while a group box or a disabled button sends nothing.
TEST_F(DialogControls, ButtonClickIsACommandToTheParent) {
  struct Parent : WindowControl {
    WPARAM last = 0;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM) override {
      if (message == WM_COMMAND) last = wParam;
      return 0;
    }
  };
  // The class factory creates the Parent control, so the test can read last through
  // parent->control.
  RegisterWindowClass("TestParent", [](HWND) { return std::make_unique<Parent>(); });
  HWND parent = CreateWindowExA(0, "TestParent", "", 0, 0, 0, 10, 10, nullptr, 0);
  auto* p = static_cast<Parent*>(parent->control.get());
  HWND button = CreateWindowExA(0, "Button", "Confirm", WS_CHILD | BS_DEFPUSHBUTTON, 0, 0, 10, 10,
                                parent, IDOK);
  HWND group = CreateWindowExA(0, "Button", "Input", WS_CHILD | BS_GROUPBOX, 0, 0, 10, 10, parent,
                               static_cast<UINT>(-1));
  SendMessage(group, BM_CLICK, 0, 0);
  EXPECT_EQ(p->last, 0u) << "a group box is no button";
  SendMessage(button, BM_CLICK, 0, 0);
  EXPECT_EQ(p->last, MAKEWPARAM(IDOK, BN_CLICKED));
  p->last = 0;
  SetWindowStyle(button, button->style | WS_DISABLED);
  SendMessage(button, BM_CLICK, 0, 0);
  EXPECT_EQ(p->last, 0u) << "a disabled button does not click";
}

// Reserving 32 bytes makes the capacity larger than the text; every capacity byte must be zero,
// not only the first eight, and the string must keep the same buffer.
TEST(SecureWipe, ZeroesTheWholeBufferItStillOwns) {
  std::string secret = "hunter22";
  secret.reserve(32);
  const char* buffer = secret.data();
  const std::size_t capacity = secret.capacity();
  SecureWipe(secret);
  EXPECT_TRUE(secret.empty());
  ASSERT_EQ(secret.data(), buffer) << "wiped in place, not reallocated";
  for (std::size_t i = 0; i < capacity; ++i) EXPECT_EQ(buffer[i], '\0') << i;
}

}  // namespace
