/*
 * Tests the IP address input dialog: how its text is split into four octets, which values it opens
 * with, and how confirming sets the new octets and a changed flag for each of IP, mask and
 * gateway. Show fills the three strings, scripts template 9 and runs DoModal, and the same dialog
 * object can be shown again for another row. Confirming is refused while any field is blank.
 * Otherwise the caller's m_checkValues hook may refuse or ask before the dialog ends, but it is
 * consulted only when some value differs from what was given.
 */
#include <array>
#include <string>

#include "dialog_test_fixture.h"
#include "dialogs/CInputIPDlg.h"

namespace {

using Octets = std::array<int, 4>;

// Copies the four bytes into ints so that EXPECT_EQ compares and prints them as numbers, not
// characters.
Octets Of(const BYTE b[4]) {
  return {b[0], b[1], b[2], b[3]};
}

struct ParseCase {
  const char* name;
  const char* text;
  Octets octets;
};

TEST(InputIPParsing, TextsBecomeOctetsAsTokenizerAndAtoiRead) {
  // Each octet keeps only the low eight bits of the number read: 256 gives 0, 511 and -1 give 255,
  // and 300 gives 300 - 256 = 44, while the huge first number is expected as 255.
  const ParseCase cases[] = {
      {"dotted quad", "192.168.0.10", {192, 168, 0, 10}},
      {"all zero", "0.0.0.0", {0, 0, 0, 0}},
      {"dots in a row count as one", "..10...0.0..5.", {10, 0, 0, 5}},
      {"low eight bits", "256.511.-1.300", {0, 255, 255, 44}},
      {"leading blanks, sign, digits up to the first other", " 7.+8.9x.x9", {7, 8, 9, 0}},
      {"at most four octets", "1.2.3.4.5", {1, 2, 3, 4}},
      {"missing octets are zero", "10.1", {10, 1, 0, 0}},
      {"empty", "", {0, 0, 0, 0}},
      {"huge number saturates", "99999999999999999999.1.1.1", {255, 1, 1, 1}},
  };
  for (const ParseCase& c : cases) {
    // Nine in every byte shows that ParseOctets writes all four bytes, zeros included, even when
    // the text holds fewer octets.
    BYTE octets[4] = {9, 9, 9, 9};
    CInputIPDlg::ParseOctets(c.text, octets);
    EXPECT_EQ(Of(octets), c.octets) << c.name;
  }
}

class InputIPDialog : public DialogTest {
 protected:
  // Shows the dialog for one row and lets the step act in it.
  INT_PTR Show(CInputIPDlg& dlg, const char* ip, const char* mask, const char* gateway,
               ScriptedModalDriver::DialogStep step) {
    dlg.m_strIP = ip;
    dlg.m_strMask = mask;
    dlg.m_strGateway = gateway;
    // The step must end the dialog; if it returns with the dialog still open, the driver reports
    // it as left open.
    driver.ExpectDialog(9, std::move(step));
    return dlg.DoModal();
  }
};

TEST_F(InputIPDialog, OpensWithTheRowValuesAndTheFocusInTheFirstControl) {
  CInputIPDlg dlg;
  Show(dlg, "192.168.0.10", "255.255.255.0", "0.0.0.0", [](CDialog& d) {
    EXPECT_EQ(GetFocus(), GetDlgItem(d.m_hWnd, 1000));
    User::Click(d, IDCANCEL);
  });
  // Prompt 0 records the controls' texts as they were when the dialog opened, before the step
  // acted.
  const auto& shown = driver.Prompts().at(0);
  EXPECT_EQ(shown.ControlText(1000), "192.168.0.10");
  EXPECT_EQ(shown.ControlText(1001), "255.255.255.0");
  EXPECT_EQ(shown.ControlText(1002), "0.0.0.0");
  EXPECT_EQ(shown.result, IDCANCEL);
}

struct FlagCase {
  const char* name;
  const char* gateway;                 // given
  std::function<void(CDialog&)> edit;  // what the user does before Confirm
  std::array<int, 3> flags;            // IP, mask, gateway
  Octets newMask;
  Octets newGateway;
};

TEST_F(InputIPDialog, ConfirmSetsEachFlagFromTheFinalValues) {
  const FlagCase cases[] = {
      {"untouched", "10.0.0.1", [](CDialog&) {}, {0, 0, 0}, {255, 255, 255, 0}, {10, 0, 0, 1}},
      {"last mask octet only",
       "10.0.0.1",
       [](CDialog& d) {
         SendMessage(GetDlgItem(d.m_hWnd, 1001), IPM_SETFOCUS, 3, 0);
         User::Type(d, 1001, "128");
       },
       {0, 1, 0},
       {255, 255, 255, 128},
       {10, 0, 0, 1}},
      {"no gateway typed",
       "10.0.0.1",
       [](CDialog& d) { User::Type(d, 1002, "0.0.0.0"); },
       {0, 0, 1},
       {255, 255, 255, 0},
       {0, 0, 0, 0}},
      {"no gateway typed when it was 0.0.0.0",
       "0.0.0.0",
       [](CDialog& d) { User::Type(d, 1002, "0.0.0.0"); },
       {0, 0, 0},
       {255, 255, 255, 0},
       {0, 0, 0, 0}},
      {"typed back to the same value",
       "10.0.0.1",
       [](CDialog& d) {
         User::Type(d, 1002, "11");
         User::Type(d, 1002, "\b\b10");
       },
       {0, 0, 0},
       {255, 255, 255, 0},
       {10, 0, 0, 1}},
  };
  for (const FlagCase& c : cases) {
    CInputIPDlg dlg;
    auto edit = c.edit;
    INT_PTR result = Show(dlg, "10.0.0.5", "255.255.255.0", c.gateway, [edit](CDialog& d) {
      edit(d);
      User::Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK) << c.name;
    EXPECT_EQ(Of(dlg.m_newIP), (Octets{10, 0, 0, 5})) << c.name;
    EXPECT_EQ(Of(dlg.m_newMask), c.newMask) << c.name;
    EXPECT_EQ(Of(dlg.m_newGateway), c.newGateway) << c.name;
    EXPECT_EQ((std::array<int, 3>{dlg.m_bIPChanged, dlg.m_bMaskChanged, dlg.m_bGatewayChanged}),
              c.flags)
        << c.name;
  }
}

TEST_F(InputIPDialog, ReusedForASecondRowComparesWithThatRowsValues) {
  CInputIPDlg dlg;
  Show(dlg, "10.0.0.5", "255.0.0.0", "10.0.0.1", [](CDialog& d) {
    User::Type(d, 1000, "10.0.0.6");
    User::PressKey(d, VK_RETURN);
  });
  EXPECT_EQ(dlg.m_bIPChanged, 1);
  EXPECT_EQ(Of(dlg.m_newIP), (Octets{10, 0, 0, 6}));

  INT_PTR second =
      Show(dlg, "10.0.0.6", "255.255.0.0", "10.0.0.254", [](CDialog& d) { User::Click(d, IDOK); });
  EXPECT_EQ(second, IDOK);
  EXPECT_EQ(driver.Prompts().at(1).ControlText(1000), "10.0.0.6");
  EXPECT_EQ(driver.Prompts().at(1).ControlText(1001), "255.255.0.0");
  EXPECT_EQ((std::array<int, 3>{dlg.m_bIPChanged, dlg.m_bMaskChanged, dlg.m_bGatewayChanged}),
            (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(Of(dlg.m_newGateway), (Octets{10, 0, 0, 254}));
}

TEST_F(InputIPDialog, CancelLeavesThePreviousResultsInPlace) {
  CInputIPDlg dlg;
  Show(dlg, "10.0.0.5", "255.0.0.0", "10.0.0.1", [](CDialog& d) {
    User::Type(d, 1000, "10.0.0.6");
    User::Click(d, IDOK);
  });
  // Key 0 stands for closing through WM_CLOSE rather than Escape.
  for (UINT key : {VK_ESCAPE, 0u}) {
    INT_PTR result = Show(dlg, "1.1.1.1", "255.0.0.0", "1.1.1.254", [key](CDialog& d) {
      User::Type(d, 1000, "2.2.2.2");
      if (key == VK_ESCAPE)
        User::PressKey(d, VK_ESCAPE);
      else
        SendMessage(d.m_hWnd, WM_CLOSE, 0, 0);  // the close box
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Of(dlg.m_newIP), (Octets{10, 0, 0, 6}));
    EXPECT_EQ(dlg.m_bIPChanged, 1);
  }
}

struct BlankCase {
  const char* name;
  int control;
  const char* text;  // the control's fields joined by ".", a blank one empty
  const char* message;
  const char* filled;  // after typing 9 where the caret is
};

TEST_F(InputIPDialog, ABlankFieldKeepsConfirmRefusedWithTheCaretInIt) {
  // "..." leaves all four mask fields blank, so the caret lands in the first one and typing 9
  // gives "9..."; in "10..0.1" the second field is blank and becomes 9.
  const BlankCase cases[] = {
      {"last field of the address", 1000, "10.91.0.",
       "The IP address is not complete: fill in all four fields.", "10.91.0.9"},
      {"whole mask", 1001, "...", "The subnet mask is not complete: fill in all four fields.",
       "9..."},
      {"second field of the gateway", 1002, "10..0.1",
       "The gateway is not complete: fill in all four fields (0.0.0.0 for no gateway).",
       "10.9.0.1"},
  };
  for (const BlankCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh driver for each case keeps the prompt indexes at 0 for the dialog and 1 for the
    // message box.
    driver = ScriptedModalDriver{};
    CInputIPDlg dlg;
    bool checked = false;
    // The hook only records that it ran, because a blank field must stop confirmation before the
    // hook is called.
    dlg.m_checkValues = [&checked](std::uint32_t, std::uint32_t, std::uint32_t) {
      checked = true;
      return CInputIPDlg::Verdict{};
    };
    driver.ExpectDialog(9, [&c](CDialog& d) {
      User::SetText(d, c.control, c.text);
      User::Click(d, IDOK);
      EXPECT_FALSE(d.IsModalEnded());
      EXPECT_EQ(GetFocus(), GetDlgItem(d.m_hWnd, c.control));
      // The caret is in the blank field: what is typed now fills it.
      User::Type(d, c.control, "9");
      EXPECT_EQ(User::Text(d, c.control), c.filled);
      User::Click(d, IDCANCEL);
    });
    // Answers the incomplete-value message box, which comes up inside the step.
    driver.AnswerMessageBox();
    dlg.m_strIP = "10.0.0.5";
    dlg.m_strMask = "255.255.255.0";
    dlg.m_strGateway = "10.0.0.1";
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(driver.Prompts().size(), 2u);
    EXPECT_EQ(driver.Prompts()[1].text, c.message);
    EXPECT_EQ(driver.Prompts()[1].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_FALSE(checked) << "incomplete values are not judged";
  }
}

struct VerdictCase {
  const char* name;
  CInputIPDlg::Verdict::Kind kind;
  int answer;      // to the message box
  INT_PTR result;  // of the dialog
  UINT type;       // of the message box
};

TEST_F(InputIPDialog, TheCallersCheckRefusesOrAsksAndANoKeepsTheDialogForCorrection) {
  using Kind = CInputIPDlg::Verdict::Kind;
  // Refuse shows an exclamation box and keeps the dialog open; Ask shows a yes/no question, where
  // No keeps the dialog and Yes ends it with IDOK.
  const VerdictCase cases[] = {
      {"refused", Kind::Refuse, IDOK, IDCANCEL, MB_ICONEXCLAMATION},
      {"asked, no", Kind::Ask, IDNO, IDCANCEL, MB_YESNO | MB_ICONQUESTION},
      {"asked, yes", Kind::Ask, IDYES, IDOK, MB_YESNO | MB_ICONQUESTION},
  };
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(c.name);
    driver = ScriptedModalDriver{};
    CInputIPDlg dlg;
    std::array<std::uint32_t, 3> seen{};
    dlg.m_checkValues = [&c, &seen](std::uint32_t ip, std::uint32_t mask, std::uint32_t gw) {
      seen = {ip, mask, gw};
      // The verdict names control 1002, so a refused or declined confirm sends the focus back to
      // the gateway field.
      return CInputIPDlg::Verdict{c.kind, "what the caller says", 1002};
    };
    dlg.m_strIP = "10.0.0.5";
    dlg.m_strMask = "255.255.255.0";
    dlg.m_strGateway = "10.0.0.1";
    driver.ExpectDialog(9, [&c](CDialog& d) {
      User::Type(d, 1000, "10.0.0.6");
      User::Click(d, IDOK);
      // On Yes the dialog has already ended, so the step must not click again.
      if (c.result == IDOK) return;
      EXPECT_FALSE(d.IsModalEnded());
      EXPECT_EQ(GetFocus(), GetDlgItem(d.m_hWnd, 1002)) << "back to the field the caller named";
      User::Click(d, IDCANCEL);
    });
    driver.AnswerMessageBox(c.answer);  // comes up inside the dialog step
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(seen, (std::array<std::uint32_t, 3>{0x0A000006u, 0xFFFFFF00u, 0x0A000001u}));
    ASSERT_EQ(driver.Prompts().size(), 2u);
    EXPECT_EQ(driver.Prompts()[1].text, "what the caller says");
    EXPECT_EQ(driver.Prompts()[1].type, c.type);
  }
}

TEST_F(InputIPDialog, ValuesLeftAsTheyWereAreNotJudged) {
  CInputIPDlg dlg;
  bool checked = false;
  dlg.m_checkValues = [&checked](std::uint32_t, std::uint32_t, std::uint32_t) {
    checked = true;
    return CInputIPDlg::Verdict{CInputIPDlg::Verdict::Kind::Refuse, "no", 1000};
  };
  // A device that shows an address no rule would let it have can still be looked at.
  EXPECT_EQ(
      Show(dlg, "0.0.0.0", "255.0.255.0", "9.9.9.9", [](CDialog& d) { User::Click(d, IDOK); }),
      IDOK);
  // None of the three values changed from the given ones, so the hook is never asked, even though
  // it would refuse.
  EXPECT_FALSE(checked);
}

TEST_F(InputIPDialog, NamesTheDeviceOnItsFirstLinesAndInItsTitle) {
  CInputIPDlg dlg;
  // The name holds a line break; both the title and the first line show it as a space, and the
  // address part follows on the second line.
  dlg.m_device = DeviceCaption{"Lab\n1", "10.0.0.5, 00-1A-2B-3C-4D-01"};
  Show(dlg, "10.0.0.5", "255.255.255.0", "10.0.0.1", [](CDialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Lab 1 (10.0.0.5, 00-1A-2B-3C-4D-01)");
    User::Click(d, IDCANCEL);
  });
  EXPECT_EQ(driver.Prompts().at(0).ControlText(IDC_DEVICE), "Lab 1\n10.0.0.5, 00-1A-2B-3C-4D-01")
      << "a line break in a name does not make a third line";
}

TEST_F(InputIPDialog, EnterInAnIpFieldConfirms) {
  CInputIPDlg dlg;
  INT_PTR result = Show(dlg, "10.0.0.5", "255.0.0.0", "10.0.0.1", [](CDialog& d) {
    User::Type(d, 1001, "255.255.0.0");
    User::PressKey(d, VK_RETURN);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dlg.m_bMaskChanged, 1);
  EXPECT_EQ(Of(dlg.m_newMask), (Octets{255, 255, 0, 0}));
}

}  // namespace
