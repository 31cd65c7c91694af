// File > Export List... and Copy in the window, on the test doubles: the save dialog as it is
// asked for, the file in list order with hidden columns and the model code, CSV or JSON by the
// name, the message box and no file when it cannot be written, the clipboard's lines for the
// selected rows, and when the two commands are enabled.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/afx/CCmdTarget.h"
#include "platform/system/Resources.h"
#include "platform/testing/RecordingClipboard.h"
#include "res/ResourceIds.h"
#include "view/ExportFacts.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

// Each test gets its own temporary folder from mkdtemp and a started view. TearDown removes the
// folder after the base fixture is torn down.
class ExportCommands : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // mkdtemp fills in the X's of this array in place, so dir is copied from it afterwards.
    char pattern[] = "/tmp/lanorix_export_cmd.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    ASSERT_TRUE(StartView());
  }
  void TearDown() override {
    ViewFixture::TearDown();
    // dir stays empty when mkdtemp failed, so rm never runs on an empty path.
    if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
  }
  // Three devices that the list shows in another order than they arrive (by IP address).
  void AddDevices() {
    // The names hold a comma and quotes, a line break, and nothing at all. last sets the final
    // byte of both IP and MAC (30, 10, 20), so the list sorts them 10, 20, 30 and the MACs end 0A,
    // 14, 1E. The empty name is shown as "Unknown".
    const struct {
      const char* name;
      BYTE last;
      BYTE model;
    } devices[] = {
        {"b,\"two\"", 30, DEVICE_MODEL_NQ710W}, {"a\nfirst", 10, DEVICE_MODEL_NQ710}, {"", 20, 7}};
    for (const auto& d : devices) {
      Device device;
      device.name = d.name;
      device.ip[3] = d.last;
      device.mac[5] = d.last;
      device.model = d.model;
      Receive(device);
    }
    ASSERT_EQ(Names(), (std::vector<std::string>{"a\nfirst", "Unknown", "b,\"two\""}));
  }
  // Runs the frame's update handler for id into a CStateCmdUI, then returns the enabled state that
  // the handler left.
  bool Enabled(UINT id) {
    CStateCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(Frame(), false);
    return ui.enabled;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Files in the test's folder, hidden ones included.
  int Entries() const {
    int n = 0;
    if (DIR* d = ::opendir(dir.c_str())) {
      while (dirent* e = ::readdir(d))
        n += std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0;
      ::closedir(d);
    }
    return n;
  }
  // The row's interface and hint codes as the CSV's last two fields.
  std::string Origin(int row) const {
    std::string warnings;
    for (const char* code : view->HintCodes(row))
      warnings += (warnings.empty() ? "" : " ") + std::string(code);
    return view->InterfaceName(row) + "," + warnings;
  }

  RecordingClipboard clipboard;
  std::string dir;
};

TEST_F(ExportCommands, ExportListWritesEveryRowAndColumnInListOrderAsCsv) {
  AddDevices();
  // Command 2 toggles column 2, the Subnet Mask, as the next assert confirms.
  view->SendMessage(WM_COMMAND, 2, 0);  // hide Subnet Mask: the export has it all the same
  ASSERT_FALSE(view->Columns().IsVisible(2));
  const std::string path = dir + "/devices.csv";
  modal.AnswerSaveFile(path);
  Command(ID_EXPORT_LIST);

  ASSERT_EQ(modal.Prompts().size(), 1u);
  const SaveFileRequest& asked = modal.Prompts()[0].saveFile;
  EXPECT_EQ(asked.title, "Export List");
  EXPECT_EQ(asked.fileName, "devices.csv");
  EXPECT_EQ(asked.filter, "CSV (*.csv)|*.csv|JSON (*.json)|*.json||");
  EXPECT_EQ(asked.defaultExtension, "csv");
  EXPECT_TRUE(modal.Errors().empty());

  const std::string expected =
      "Device Name,IP Address,Subnet Mask,Gateway IP,MAC,Version,Interface,Warnings\r\n"
      "a\xEF\xBF\xBD"
      "first,10.0.0.10,255.255.255.0,10.0.0.254,00-1A-2B-00-00-0A,1.20," +
      Origin(0) + "\r\nUnknown,10.0.0.20,255.255.255.0,0.0.0.0,00-1A-2B-00-00-14,0.00," +
      Origin(1) +
      "\r\n\"b,\"\"two\"\"\",10.0.0.30,255.255.255.0,10.0.0.254,00-1A-2B-00-00-1E,1.20," +
      Origin(2) + "\r\n";
  EXPECT_EQ(Read(path), expected);
}

TEST_F(ExportCommands, ANameEndingInJsonGetsJsonWithTheModelCodes) {
  AddDevices();
  // Upper-case .JSON still picks JSON.
  const std::string path = dir + "/Inventory.JSON";
  modal.AnswerSaveFile(path);
  Command(ID_EXPORT_LIST);
  const std::string json = Read(path);
  EXPECT_EQ(json, ExportDeviceList(*view, ExportFormat::Json));
  ASSERT_EQ(
      json.rfind(
          "[\n  {\"format_version\": 1, \"name\": \"a\\u000afirst\", \"ip\": \"10.0.0.10\", ", 0),
      0u);
  const std::size_t unknown = json.find("\"name\": \"Unknown\"");
  const std::size_t second = json.find("\"name\": \"b,\\\"two\\\"\"");
  ASSERT_NE(unknown, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(unknown, second);
  // Each search starts at its own record's name, so each model code is matched to that record. The
  // first search starts at 0 and so finds the first record's code.
  EXPECT_NE(json.find("\"model\": 31", 0), std::string::npos);
  EXPECT_NE(json.find("\"model\": 7", unknown), std::string::npos);
  EXPECT_NE(json.find("\"model\": 32", second), std::string::npos);
}

TEST_F(ExportCommands, CancelWritesNothingAndSaysNothing) {
  AddDevices();
  // A cancelled dialog is still counted as one prompt. Nothing is written and no error is raised.
  modal.CancelSaveFile();
  Command(ID_EXPORT_LIST);
  EXPECT_EQ(modal.Prompts().size(), 1u);
  EXPECT_EQ(Entries(), 0);
  EXPECT_TRUE(modal.Errors().empty());
}

// One case has a missing parent folder and one a path that is itself a folder. Each gets a message
// box, answered with IDOK, that names the path and the system's reason text.
TEST_F(ExportCommands, AFileThatCannotBeWrittenIsNamedWithTheReason) {
  AddDevices();
  const struct {
    std::string path;
    const char* reason;
  } failures[] = {
      {dir + "/missing/devices.csv", "No such file or directory"},
      {dir, "Is a directory"},
  };
  for (const auto& f : failures) {
    modal.AnswerSaveFile(f.path);
    modal.AnswerMessageBox(IDOK);
    Command(ID_EXPORT_LIST);
    ASSERT_EQ(modal.Prompts().back().kind, ScriptedModalDriver::Prompt::Kind::MessageBox);
    EXPECT_EQ(modal.Prompts().back().text,
              "The device list could not be saved to " + f.path + ": " + f.reason + ".");
    EXPECT_EQ(modal.Prompts().back().type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(modal.Prompts().back().caption, "Lanorix");
  }
  // After both failures the folder is still empty: no partial or temporary file is left behind.
  EXPECT_EQ(Entries(), 0);
  EXPECT_TRUE(modal.Errors().empty());
}

TEST_F(ExportCommands, CopyPutsTheSelectedRowsInListOrderOnTheClipboard) {
  AddDevices();
  // Selecting row 2 before row 0 shows that the copy follows list order, not the order of
  // selection.
  Select(2);
  Select(0);
  // C and Insert, with the same modifier flags, both translate to ID_EDIT_COPY. Each copy adds one
  // text to the recording clipboard.
  for (UINT key : {UINT{'C'}, UINT{VK_INSERT}}) {
    const UINT id = Frame()->TranslateAccelerator(key, true, false, false);
    ASSERT_EQ(id, ID_EDIT_COPY);
    Command(id);
  }
  ASSERT_EQ(clipboard.texts.size(), 2u);
  // A tab-separated line with six columns and no interface or warnings, ending in LF.
  const std::string r = "\xEF\xBF\xBD";  // the name's line break would split the row
  EXPECT_EQ(clipboard.Text(),
            "a" + r + "first\t10.0.0.10\t255.255.255.0\t10.0.0.254\t00-1A-2B-00-00-0A\t1.20\n" +
                "b,\"two\"\t10.0.0.30\t255.255.255.0\t10.0.0.254\t00-1A-2B-00-00-1E\t1.20\n");
  EXPECT_EQ(clipboard.texts[0], clipboard.texts[1]);
}

TEST_F(ExportCommands, ExportIsEnabledWithRowsAndCopyWithASelection) {
  EXPECT_FALSE(Enabled(ID_EXPORT_LIST));
  EXPECT_FALSE(Enabled(ID_EDIT_COPY));
  AddDevices();
  EXPECT_TRUE(Enabled(ID_EXPORT_LIST));
  EXPECT_FALSE(Enabled(ID_EDIT_COPY));
  Select(1);
  EXPECT_TRUE(Enabled(ID_EDIT_COPY));
  // A refresh empties the list, which turns off both commands.
  Command(ID_REFRESH);
  EXPECT_FALSE(Enabled(ID_EXPORT_LIST));
  EXPECT_FALSE(Enabled(ID_EDIT_COPY));

  // File > Export List... with its prompt and tooltip.
  CMenu* file = Frame()->GetMenu()->GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetMenuItemID(0), ID_EXPORT_LIST);
  EXPECT_EQ(file->GetMenuString(0), "&Export List...");
  // The resource string holds the status-bar prompt, then a line break, then the tooltip.
  EXPECT_EQ(AfxLoadString(ID_EXPORT_LIST),
            "Save the device list as a CSV or JSON file。\nExport List");
}

}  // namespace
}  // namespace viewtest
