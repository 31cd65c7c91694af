// What is typed into a password field is copied by the program only into buffers it wipes: the
// validator that keeps the field to its limit measures and cuts the input where it lies, and
// its own copy of the field's text is overwritten before it is released. A block released while
// it still holds three characters of the password in a row (UTF-16 or UTF-8) is caught as it is
// released: free is interposed in this test program, watching only while the validator runs
// (Qt's own copies, which the program cannot reach, are not its business).
#include <gtest/gtest.h>
#include <malloc.h>

#include <QString>
#include <atomic>
#include <string>
#include <vector>

#include "platform/controls/StandardControls.h"
#include "platform/qt/QtDialogEditValidator.h"
#include "platform/system/WindowSystem.h"

#if defined(__SANITIZE_ADDRESS__)
#define LANORIX_FREE_PROBE 0  // the sanitizer owns free
#else
#define LANORIX_FREE_PROBE 1
#endif

namespace {

const char kPassword[] = "Qz7#Kp9!";
std::atomic<bool> g_watching{false};
std::atomic<int> g_released{0};  // blocks released holding a piece of the password
std::vector<std::string> g_pieces;

[[maybe_unused]] bool HoldsPiece(const void* block, std::size_t size) {
  for (const std::string& piece : g_pieces)
    if (::memmem(block, size, piece.data(), piece.size()) != nullptr) return true;
  return false;
}

}  // namespace

#if LANORIX_FREE_PROBE
extern "C" void __libc_free(void* block);
extern "C" void free(void* block) noexcept {
  if (block != nullptr && g_watching.load(std::memory_order_relaxed) &&
      HoldsPiece(block, ::malloc_usable_size(block)))
    g_released.fetch_add(1);
  __libc_free(block);
}
#endif

namespace {

class PasswordCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!LANORIX_FREE_PROBE) GTEST_SKIP() << "free belongs to the sanitizer here";
    RegisterDialogControls();
    edit = CreateWindowExA(0, "Edit", "", WS_CHILD | ES_PASSWORD, 0, 0, 100, 20, nullptr, 1001);
    ::SendMessage(edit, EM_LIMITTEXT, 8, 0);
    g_pieces.clear();
    const std::string password = kPassword;
    for (std::size_t i = 0; i + 3 <= password.size(); ++i) {
      const std::string utf8 = password.substr(i, 3);
      std::string utf16;
      for (char c : utf8) utf16 += std::string{c, '\0'};
      g_pieces.push_back(utf8);
      g_pieces.push_back(utf16);
    }
    g_released = 0;
  }
  void TearDown() override { ResetWindowSystem(); }

  // Runs f with the released blocks watched; the number of those that held a piece.
  template <typename F>
  static int Released(F&& f) {
    g_released = 0;
    g_watching = true;
    f();
    g_watching = false;
    return g_released.load();
  }

  HWND edit = nullptr;
};

TEST_F(PasswordCopies, TheValidatorReleasesNoUnwipedCopyOfWhatIsTyped) {
  QtDialogEditValidator validator(edit, nullptr);
  const struct {
    const char* what;
    const char* accepted;
    const char* input;
    int pos;
    bool upperCase;
    const char* result;
  } cases[] = {
      {"typed at the end", "Qz7#Kp9", "Qz7#Kp9!", 8, false, "Qz7#Kp9!"},
      {"pasted past the limit", "Qz7#", "Qz7#Kp9!XYZ", 11, false, "Qz7#Kp9!"},
      {"pasted in the middle", "Qz7#9!", "Qz7#Kp9!", 6, false, "Qz7#Kp9!"},
      {"typed with capitals", "QZ7#K", "QZ7#Kp9", 7, true, "QZ7#KP9"},
      {"nothing fits", "Qz7#Kp9!", "Qz7#Kp9!Z", 9, false, nullptr},
  };
  for (const auto& c : cases) {
    SetWindowStyle(edit, WS_CHILD | ES_PASSWORD | (c.upperCase ? ES_UPPERCASE : 0));
    QString accepted = QString::fromLatin1(c.accepted);
    QString input = QString::fromLatin1(c.input);
    int pos = c.pos;
    QValidator::State state = QValidator::Invalid;
    EXPECT_EQ(Released([&] {
                validator.setAccepted(accepted);
                state = validator.validate(input, pos);
                if (state != QValidator::Invalid) validator.setAccepted(input);
              }),
              0)
        << c.what;
    // Nothing of the last one fits: refused, and the field keeps what it had.
    EXPECT_EQ(state, c.result != nullptr ? QValidator::Acceptable : QValidator::Invalid) << c.what;
    if (c.result != nullptr) {
      EXPECT_EQ(input, QString::fromLatin1(c.result)) << c.what;
    }
  }
}

TEST_F(PasswordCopies, TheValidatorsOwnCopyIsWipedWhenReplacedAndWhenItGoes) {
  auto* validator = new QtDialogEditValidator(edit, nullptr);
  QString typed = QString::fromLatin1(kPassword);
  EXPECT_EQ(Released([&] { validator->setAccepted(typed); }), 0);
  typed = QString();  // the test's own copy goes unwatched
  EXPECT_EQ(Released([&] { validator->setAccepted(QString()); }), 0) << "replaced";
  typed = QString::fromLatin1(kPassword);
  validator->setAccepted(typed);
  typed = QString();
  EXPECT_EQ(Released([&] { delete validator; }), 0) << "destroyed";
}

// The probe itself: an unwiped copy released while watched is counted.
TEST_F(PasswordCopies, AnUnwipedCopyReleasedIsCaught) {
  QString copy = QString::fromLatin1(kPassword);
  copy.detach();
  EXPECT_EQ(Released([&] { copy = QString(); }), 1);
}

}  // namespace
