// A password field tells assistive technology nothing of what is typed: not in its value, not
// through its text, not in the events about it, however the text came (typed, pasted, placed
// by the program, erased). It still says that something was typed: its events and text carry
// one mask character per character. The offscreen platform has no bridge that Qt would send
// events to, so the events a line edit sends are handed to the filter here as Qt hands them;
// tests/e2e/test_accessibility.sh reads the real ones from the bus.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <initializer_list>
#include <vector>

#include "platform/controls/StandardControls.h"
#include "platform/qt/QtAccessibility.h"
#include "platform/qt/QtDialogEdit.h"
#include "platform/system/WindowSystem.h"

namespace {

const QString kPassword = QStringLiteral("Qz7#Kp9!");

struct Heard {
  QAccessible::Event type;
  QString text;  // every text the event carries
};

QObject* g_field = nullptr;
std::vector<Heard> g_heard;

void Record(QAccessibleEvent* event) {
  if (event->object() != g_field) return;
  QString text;
  if (auto* e = dynamic_cast<QAccessibleTextInsertEvent*>(event)) text = e->textInserted();
  if (auto* e = dynamic_cast<QAccessibleTextRemoveEvent*>(event)) text = e->textRemoved();
  if (auto* e = dynamic_cast<QAccessibleTextUpdateEvent*>(event))
    text = e->textRemoved() + e->textInserted();
  if (auto* e = dynamic_cast<QAccessibleValueChangeEvent*>(event)) text = e->value().toString();
  g_heard.push_back({event->type(), text});
}

bool HoldsAnyOfThePassword(const QString& text) {
  for (QChar c : kPassword)
    if (text.contains(c)) return true;
  return false;
}

class PasswordOnTheBus : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDialogControls();
    window = CreateWindowExA(0, "Edit", "", WS_CHILD | ES_PASSWORD, 0, 0, 100, 20, nullptr, 1001);
    QtAccessibility::SetSink(&Record);
    g_heard.clear();
  }
  void TearDown() override {
    QtAccessibility::SetSink(nullptr);
    g_field = nullptr;
    ResetWindowSystem();
  }

  static void Type(QWidget& field, const QString& keys) {
    for (QChar c : keys) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(&field, &press);
    }
  }
  static void Press(QWidget& field, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&field, &press);
  }

  HWND window = nullptr;
};

TEST_F(PasswordOnTheBus, NoEventNorReadingExposesACharacter) {
  const struct {
    const char* how;
    void (*change)(QtDialogEdit& field, HWND window);
    qsizetype left;  // characters in the field afterwards
  } cases[] = {
      {"typed", [](QtDialogEdit& f, HWND) { Type(f, kPassword); }, 8},
      {"pasted", [](QtDialogEdit& f, HWND) { f.insert(kPassword); }, 8},
      {"placed by the program",
       [](QtDialogEdit&, HWND w) {
         ::SendMessage(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Qz7#Kp9!"));
       },
       8},
      {"typed, then erased in part and replaced",
       [](QtDialogEdit& f, HWND) {
         Type(f, kPassword);
         Press(f, Qt::Key_Backspace);
         Press(f, Qt::Key_Home);
         Press(f, Qt::Key_End, Qt::ShiftModifier);
         Type(f, QStringLiteral("K"));
       },
       1},
  };
  for (const auto& c : cases) {
    ::SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    QtDialogEdit field(window, nullptr);
    g_field = &field;
    g_heard.clear();
    c.change(field, window);
    ASSERT_EQ(field.text().size(), c.left) << c.how;
    // What a line edit tells of its text, as Qt's line edit tells it.
    const QString typed = field.text();
    QAccessibleTextInsertEvent inserted(&field, 0, typed);
    QAccessibleTextRemoveEvent removed(&field, 0, typed);
    QAccessibleTextUpdateEvent updated(&field, 0, typed, typed);
    QAccessibleValueChangeEvent value(&field, typed);
    for (QAccessibleEvent* event :
         std::initializer_list<QAccessibleEvent*>{&inserted, &removed, &updated, &value})
      QtAccessibility::Filter(event);
    ASSERT_EQ(g_heard.size(), 4u);

    bool heardText = false;
    for (const Heard& heard : g_heard) {
      EXPECT_FALSE(HoldsAnyOfThePassword(heard.text))
          << c.how << ": event " << heard.type << " carries " << heard.text.toStdString();
      heardText = heardText || !heard.text.isEmpty();
    }
    EXPECT_TRUE(heardText) << c.how << ": a reader hears that the text changed";
    EXPECT_EQ(g_heard[0].text.size(), typed.size()) << c.how << ": a mask character each";

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&field);
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->state().passwordEdit) << c.how;
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
      EXPECT_FALSE(HoldsAnyOfThePassword(accessible->text(t))) << c.how << ": text " << t;
    EXPECT_EQ(accessible->text(QAccessible::Value).size(), c.left) << c.how;
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr) << c.how;
    EXPECT_EQ(text->characterCount(), c.left) << c.how;
    const QString all = text->text(0, text->characterCount());
    EXPECT_EQ(all.size(), c.left) << c.how;
    EXPECT_FALSE(HoldsAnyOfThePassword(all)) << c.how << ": " << all.toStdString();
    int start = 0, end = 0;
    // Read by character, word or line, as a screen reader does (and in bounded time).
    for (auto boundary :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
          QAccessible::LineBoundary, QAccessible::NoBoundary})
      for (int offset = -1; offset <= text->characterCount(); ++offset) {
        EXPECT_FALSE(HoldsAnyOfThePassword(text->textAtOffset(offset, boundary, &start, &end)))
            << c.how << ": boundary " << boundary;
        EXPECT_FALSE(HoldsAnyOfThePassword(text->textBeforeOffset(offset, boundary, &start, &end)));
        EXPECT_FALSE(HoldsAnyOfThePassword(text->textAfterOffset(offset, boundary, &start, &end)));
      }
    g_field = nullptr;
  }
}

// Any other field's events go on as they are.
TEST_F(PasswordOnTheBus, AnotherFieldsEventsAreNotTouched) {
  SetWindowStyle(window, WS_CHILD);
  QtDialogEdit field(window, nullptr);
  g_field = &field;
  QAccessibleTextInsertEvent inserted(&field, 0, QStringLiteral("10.0.0.5"));
  QtAccessibility::Filter(&inserted);
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_EQ(g_heard[0].text, QString("10.0.0.5"));
}

}  // namespace
