// The platform services the program uses, each behind an interface with a real implementation
// (Qt, POSIX) and a test double. The program reaches them through AfxServices().
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/win.h"

class CDC;
class CDialog;
class CMenu;
class CPrintInfo;
class CWnd;

// Window timers and the passing of time. Expiry sends WM_TIMER (wParam = id) to the window.
class TimerService {
 public:
  virtual ~TimerService() = default;
  // Setting a running id restarts it with the new period.
  virtual void SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) = 0;
  virtual void KillTimer(HWND hwnd, UINT_PTR id) = 0;
  // Stops every timer of the window; the window system calls it when the window is destroyed.
  virtual void KillTimers(HWND hwnd) = 0;
  // Blocks the thread: nothing is handled meanwhile.
  virtual void Sleep(UINT ms) = 0;
  virtual std::uint64_t NowMs() const = 0;
};

// Where one received datagram came from and how it reached us.
struct DatagramInfo {
  std::uint32_t sourceAddr = 0;  // host order
  std::uint16_t sourcePort = 0;
  std::uint32_t localAddr = 0;  // the address it was sent to, host order (a broadcast address too)
  int interfaceIndex = 0;       // the interface it arrived on; 0 when not known
};

// One IPv4 address of one of this machine's network interfaces, as the interface list gives it.
struct NetworkInterface {
  int index = 0;  // the system's interface index
  std::string name;
  std::uint32_t address = 0;  // host order
  int prefixLength = 0;       // of the address's network, 0 to 32
  bool up = false;            // administratively up and with a link
  bool broadcast = false;     // can send to a broadcast address
  bool loopback = false;
};

// One UDP endpoint. Readiness is delivered through the event loop by calling onReadable.
class DatagramEndpoint {
 public:
  virtual ~DatagramEndpoint() = default;
  // Binds to the port on all local interfaces, without address reuse. False when taken.
  virtual bool Bind(std::uint16_t port) = 0;
  virtual void SetBroadcast(bool on) = 0;
  // addr in host order. The limited broadcast address goes out on every broadcast-capable
  // interface. Returns bytes sent or -1.
  virtual int SendTo(const void* data, std::size_t len, std::uint32_t addr, std::uint16_t port) = 0;
  // Sends once, out of the interface with this index only (the limited broadcast address too),
  // from that interface's address. -1, sending nothing, when the interface is gone or down.
  virtual int SendOnInterface(const void*, std::size_t, std::uint32_t, std::uint16_t, int) {
    return -1;
  }
  // Reads one waiting datagram (at most len bytes). Returns bytes read, or -1 when none/error.
  virtual int Receive(void* buf, std::size_t len) = 0;
  // Receive, also telling where the datagram came from (all zero where that is not known).
  virtual int ReceiveFrom(void* buf, std::size_t len, DatagramInfo& info) {
    info = DatagramInfo{};
    return Receive(buf, len);
  }
  virtual void Close() = 0;
  // The descriptor an event loop can watch for readability, -1 when there is none.
  virtual int NativeHandle() const { return -1; }
  // Datagrams taken in and waiting in the program's own queue.
  virtual std::size_t Queued() const { return 0; }
  // A datagram has arrived and waits to be read: in the program's queue or still the system's.
  virtual bool HasWaiting() { return Queued() > 0; }
  // Datagrams that arrived for this endpoint but were dropped because a receive buffer or
  // queue was full; counted from creation and kept after Close.
  virtual std::uint64_t Lost() const { return 0; }
  std::function<void()> onReadable;
};

class DatagramNetwork {
 public:
  virtual ~DatagramNetwork() = default;
  virtual std::unique_ptr<DatagramEndpoint> CreateEndpoint() = 0;
  // This machine's IPv4 interfaces, one entry per address (an interface may have several),
  // down ones included; empty when they cannot be listed.
  virtual std::vector<NetworkInterface> Interfaces() { return {}; }
};

// What a save-as dialog asks for, and the user's answer.
struct SaveFileRequest {
  std::string title;
  // In: the name proposed (a folder may come with it). Out: the path the user chose.
  std::string fileName;
  // The file types offered, in the framework's form: a description and its patterns, each
  // followed by '|', and one more '|' at the end: "CSV (*.csv)|*.csv|JSON (*.json)|*.json||".
  std::string filter;
  // Added to a name typed without an extension ("csv"); a chosen type's own where it has one.
  std::string defaultExtension;
};

// Message boxes and modal dialogs. Both run a nested loop on screen; a scripted driver in tests.
class ModalDriver {
 public:
  virtual ~ModalDriver() = default;
  virtual int MessageBox(HWND owner, const std::string& text, const std::string& caption,
                         UINT type) = 0;
  // Shows the dialog modally; the dialog's own handlers end it with EndDialog.
  virtual INT_PTR RunModalDialog(CDialog& dialog) = 0;
  // The platform's save-as dialog, which asks before an existing file is replaced. True with
  // request.fileName the chosen path; false when the user cancelled (and where there is no
  // such dialog).
  virtual bool GetSaveFileName(HWND owner, SaveFileRequest& request) {
    (void)owner;
    (void)request;
    return false;
  }
};

// The desktop's clipboard: text for other programs to paste.
class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  // Puts UTF-8 text on the clipboard in place of what it held.
  virtual void SetText(const std::string& text) = 0;
};

// Desktop services a window needs beyond itself.
class DesktopService {
 public:
  virtual ~DesktopService() = default;
  // Shows a popup menu at a screen point; returns the chosen command id, 0 for none.
  virtual UINT TrackPopupMenu(CMenu& menu, UINT flags, POINT screenPoint, CWnd* owner) = 0;
  virtual POINT GetCursorPos() = 0;
  virtual COLORREF GetSysColor(int index) = 0;
  // Colour depth of the display a window is on.
  virtual int BitsPerPixel(HWND hwnd) = 0;
  virtual HCURSOR LoadSystemCursor(int id) = 0;
  virtual void SetCursor(HCURSOR cursor) = 0;
  // Text measuring in a font (null: the list's default font).
  virtual SIZE MeasureText(HFONT font, const std::string& text) = 0;
  virtual TEXTMETRIC FontMetrics(HFONT font) = 0;
};

// The user profile: read only. Values are raw bytes.
class ProfileStore {
 public:
  virtual ~ProfileStore() = default;
  virtual bool GetBinary(const std::string& section, const std::string& entry,
                         std::vector<std::uint8_t>& out) = 0;
  // Sets one binary value, or removes it when value is empty, and keeps the rest of the
  // profile as it was. 0 when done (nothing to do counts), else an errno; a profile that
  // cannot be written at all says EROFS.
  // Where the profile is, as messages name it; empty when it is nowhere.
  virtual std::string Where() const { return {}; }
  virtual int WriteBinary(const std::string& section, const std::string& entry,
                          const std::vector<std::uint8_t>& value) {
    (void)section;
    (void)entry;
    (void)value;
    return EROFS;
  }
};

// Starts a program with arguments, no shell in between.
class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // The program registered to open web addresses, empty when there is none.
  virtual std::string FindWebBrowser() = 0;
  virtual bool Start(const std::string& program, const std::vector<std::string>& args) = 0;
};

// The printer: the print dialog and a device context for one print job.
class PrinterService {
 public:
  virtual ~PrinterService() = default;
  // Shows the print dialog for the job; false when the user cancels or no printer is there.
  // info.m_bDirect skips the dialog and takes the printer as it is set.
  virtual bool ChoosePrinter(HWND owner, CPrintInfo& info) = 0;
  // Opens the chosen printer for a job; null when it cannot be opened. The context belongs to
  // the service and stays valid until EndDocument.
  virtual CDC* BeginDocument(const std::string& docName) = 0;
  // Releases the job's context; a job that was not ended with ENDDOC is ended here.
  virtual void EndDocument(CDC* dc) = 0;
};

// The event loop of the user-interface thread, for programs that run without a window of
// their own (the command line) or must end it from below (a signal).
class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Handles events until Exit; returns the status Exit was given.
  virtual int Run() = 0;
  // Ends Run (or the next Run, when none runs yet) with this status.
  virtual void Exit(int status) = 0;
  // Calls onReadable on the loop's thread whenever fd is readable, until the loop goes. The
  // descriptor stays the caller's.
  virtual void WatchReadable(int fd, std::function<void()> onReadable) = 0;
  // A timer without a window: calls onExpiry every periodMs on the loop's thread until
  // StopTimer. Returns its id, 0 when no timer could be made.
  virtual unsigned StartTimer(unsigned periodMs, std::function<void()> onExpiry) = 0;
  // Stops it; an id that is not running is ignored. The timer's own callback may stop it.
  virtual void StopTimer(unsigned id) = 0;
};

struct PlatformServices {
  TimerService* timers = nullptr;
  DatagramNetwork* network = nullptr;
  ModalDriver* modal = nullptr;
  DesktopService* desktop = nullptr;
  ProfileStore* profile = nullptr;
  ProgramLauncher* launcher = nullptr;
  PrinterService* printer = nullptr;
  ClipboardService* clipboard = nullptr;
  EventLoop* loop = nullptr;
};

PlatformServices& AfxServices();

// Installs a set of services into AfxServices() for as long as it lives and puts back the set
// that was there before: the program's real ones, a test's doubles.
class ScopedServices {
  template <typename T>
  struct Named {
    using Type = T;
  };

 public:
  explicit ScopedServices(const PlatformServices& services) : m_previous(AfxServices()) {
    AfxServices() = services;
  }
  // Replaces one service of the set in place, e.g. (&PlatformServices::desktop, &desktop).
  template <typename Service>
  ScopedServices(Service* PlatformServices::*member, typename Named<Service*>::Type service)
      : m_previous(AfxServices()) {
    AfxServices().*member = service;
  }
  ~ScopedServices() { AfxServices() = m_previous; }
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  PlatformServices m_previous;
};

// Convenience wrappers in the platform's own terms.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
void Sleep(UINT ms);
COLORREF GetSysColor(int index);
// Measured with the desktop's fonts; without a desktop, 7 pixels a byte and 16 pixels a line.
SIZE MeasureText(HFONT font, const std::string& text);
TEXTMETRIC FontMetrics(HFONT font);
// What the three answer when no desktop is installed; test desktops build on them.
COLORREF DefaultSysColor(int index);
SIZE DefaultMeasureText(const std::string& text);
TEXTMETRIC DefaultFontMetrics();
BOOL GetCursorPos(POINT* point);
