/*
 * Builds each log line as a JSON object by hand and appends it to the log file in one write. Field
 * adds a quoted key and value, with a comma unless the object has just opened. Values, Target and
 * Head build the nested objects and the fields each device line starts with (time, run, event,
 * interface, command, target, old). Each public method adds its own fields to a line and hands it
 * to Append, which makes the folder, opens the file for appending and leaves the line either whole
 * or absent. NewRun sets the run id that the lines after it carry.
 */
#include "engine/CommandLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/PlanRun.h"
#include "engine/StateFiles.h"
#include "protocol/AddressText.h"
#include "text/JsonText.h"
#include "text/TimeText.h"

namespace {

void Field(std::string& out, const char* key, const std::string& value) {
  // out must not be empty, since back() is read on it; every caller starts it with "{".
  if (out.back() != '{') out += ',';
  AppendJsonString(out, key);
  out += ':';
  AppendJsonString(out, value);
}

std::string Values(const BYTE ip[4], const BYTE mask[4], const BYTE gateway[4], const BYTE mac[6]) {
  std::string out = "{";
  Field(out, "ip", IPAddressText(ip));
  Field(out, "mask", IPAddressText(mask));
  Field(out, "gateway", IPAddressText(gateway));
  Field(out, "mac", MACAddressText(mac));
  return out + "}";
}

std::string Target(const DeviceTarget& t) {
  std::string out = "{";
  Field(out, "name", t.name);
  Field(out, "mac", MACAddressText(t.mac));
  Field(out, "ip", IPAddressText(t.ip));
  return out + "}";
}

// The values a datagram asks for: the set-address ones carry all three, set-MAC the MAC.
std::string Asked(const CommandReport& r) {
  const DEVICE_PACKET& d = r.datagram;
  const DeviceTarget& t = r.target;
  switch (d.command) {
    case DEVICE_CMD_SET_IP:
    case DEVICE_CMD_SET_MASK:
    case DEVICE_CMD_SET_GATEWAY:
      // A set-address datagram carries the new ip, mask and gateway; the MAC is left unchanged, so
      // it comes from the target.
      return Values(d.ip, d.mask, d.gateway, t.mac);
    case DEVICE_CMD_SET_MAC:
      // A set-MAC datagram changes only the MAC, so the addresses come from the target.
      return Values(t.ip, t.mask, t.gateway, d.mac);
    default:
      // Reset, firmware mode and unknown commands ask for no new values, so "new" repeats the
      // target's values.
      return Values(t.ip, t.mask, t.gateway, t.mac);
  }
}

std::string Head(const std::string& run, const char* event, const std::string& interfaceName,
                 const char* command, const DeviceTarget& target) {
  std::string out = "{";
  Field(out, "time", Rfc3339Utc(std::time(nullptr)));
  Field(out, "run", run);
  Field(out, "event", event);
  Field(out, "interface", interfaceName);
  Field(out, "command", command);
  // The nested objects are appended as they are, because Field would quote them as a string.
  out += ",\"target\":" + Target(target);
  out += ",\"old\":" + Values(target.ip, target.mask, target.gateway, target.mac);
  return out;
}

const char* KindName(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::Address:
      return "set-ip";
    case ChangeKind::Mac:
      return "set-mac";
    case ChangeKind::Reset:
      return "reset";
    case ChangeKind::Firmware:
      return "firmware-mode";
  }
  return "";
}

}  // namespace

std::string CommandLog::DefaultPath() {
  const std::string folder = StateFolder();
  // An empty path makes every later Append fail with the environment message.
  return folder.empty() ? std::string() : folder + "/commands.jsonl";
}

CommandLog::CommandLog(std::string path) : m_path(std::move(path)) {
  NewRun();
}

void CommandLog::NewRun() {
  // Sixteen hex digits: from the system's random source, else from the time and process.
  std::uint64_t value = 0;
  // The random source gives the id; when it cannot be opened or gives fewer than eight bytes, the
  // time-based value below is used.
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::read(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value))
    value = static_cast<std::uint64_t>(std::time(nullptr)) << 20 ^
            static_cast<std::uint64_t>(::getpid()) ^ m_runCount;
  // The descriptor is closed whether or not the read gave all eight bytes.
  if (fd >= 0) ::close(fd);
  ++m_runCount;
  char text[17];
  // Zero-padded to exactly sixteen hex digits, which with the terminator fills text[17].
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  m_runId = text;
}

bool CommandLog::Began(const std::string& what) {
  std::string line = "{";
  Field(line, "time", Rfc3339Utc(std::time(nullptr)));
  Field(line, "run", m_runId);
  Field(line, "event", "run");
  Field(line, "detail", what);
  return Append(line + "}");
}

bool CommandLog::RefusedRun(const std::string& why) {
  std::string line = "{";
  Field(line, "time", Rfc3339Utc(std::time(nullptr)));
  Field(line, "run", m_runId);
  Field(line, "event", "refused");
  Field(line, "result", "refused");
  Field(line, "detail", why);
  return Append(line + "}");
}

bool CommandLog::Outcome(const DeviceOutcome& o) {
  const PlannedDevice& d = o.device;
  std::string line = Head(m_runId, "outcome", o.interfaceName, KindName(d.kind), d.before);
  // "new" is written only for a found device whose change is an address or MAC change; other
  // outcomes have no planned values.
  if (d.found && (d.kind == ChangeKind::Address || d.kind == ChangeKind::Mac))
    line += ",\"new\":" + Values(d.ip, d.mask, d.gateway, d.mac);
  // "now" is written only when the device answered after the send.
  if (o.seen) line += ",\"now\":" + Values(o.now.ip, o.now.mask, o.now.gateway, o.now.mac);
  Field(line, "result", OutcomeCode(o.result));
  Field(line, "detail", o.detail);
  return Append(line + "}");
}

const char* CommandLog::CommandName(BYTE command) {
  switch (command) {
    case DEVICE_CMD_SET_IP:
      return "set-ip";
    case DEVICE_CMD_SET_MASK:
      return "set-mask";
    case DEVICE_CMD_SET_GATEWAY:
      return "set-gateway";
    case DEVICE_CMD_SET_MAC:
      return "set-mac";
    case DEVICE_CMD_SOFT_RESET:
      return "reset";
    case DEVICE_CMD_FIRMWARE_UPDATE:
      return "firmware-mode";
    default:
      return "unknown";
  }
}

bool CommandLog::Sent(const CommandReport& report) {
  std::string line = Head(m_runId, "sent", report.interfaceName,
                          CommandName(report.datagram.command), report.target);
  line += ",\"new\":" + Asked(report);
  Field(line, "result", report.sent ? "sent" : "failed");
  // A detail is added only to a failed send that has a reason.
  if (!report.sent && !report.why.empty()) Field(line, "detail", report.why);
  return Append(line + "}");
}

bool CommandLog::Refused(const CommandReport& report) {
  // A refused command was sent on no interface, so the interface field is empty.
  std::string line =
      Head(m_runId, "refused", "", CommandName(report.datagram.command), report.target);
  Field(line, "result", "refused");
  Field(line, "detail", report.why);
  return Append(line + "}");
}

bool CommandLog::Checked(const CheckedChange& checked) {
  const ExpectedChange& c = checked.change;
  std::string line = Head(m_runId, "checked", "", KindName(c.kind), c.before);
  // An address change keeps its old MAC. A MAC change carries the new addresses only when
  // alsoAddresses is set, and otherwise the old ones.
  if (c.kind == ChangeKind::Address)
    line += ",\"new\":" + Values(c.ip, c.mask, c.gateway, c.before.mac);
  else if (c.kind == ChangeKind::Mac && c.alsoAddresses)
    line += ",\"new\":" + Values(c.ip, c.mask, c.gateway, c.mac);
  else if (c.kind == ChangeKind::Mac)
    line += ",\"new\":" + Values(c.before.ip, c.before.mask, c.before.gateway, c.mac);
  if (checked.seen) {
    const DeviceTarget& n = checked.now;
    line += ",\"now\":" + Values(n.ip, n.mask, n.gateway, n.mac);
  }
  Field(line, "result", ChangeResultCode(checked.result));
  Field(line, "detail", checked.detail);
  return Append(line + "}");
}

bool CommandLog::Append(const std::string& line) {
  // DefaultPath gives an empty path when neither variable is set.
  if (m_path.empty()) {
    m_error = "neither XDG_STATE_HOME nor HOME is set";
    return false;
  }
  const std::size_t slash = m_path.rfind('/');
  // slash > 0 skips a file directly under the root, where there is no folder to make.
  if (slash != std::string::npos && slash > 0 && !MakeFolders(m_path.substr(0, slash))) {
    m_error = m_path + ": " + std::strerror(errno);
    return false;
  }
  // O_APPEND puts each write at the end of the file even while other programs write to it.
  // O_NOFOLLOW makes the open fail on a symbolic link. The mode 0600 applies only when the file is
  // created here.
  const int fd = ::open(m_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    m_error = m_path + ": " + std::strerror(errno);
    return false;
  }
  std::string whole = line + "\n";
  // A line another program left unfinished is ended first: this one is never glued to it.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    char last = '\n';
    // pread reads the last byte without moving the offset. If that byte is not a newline, a
    // newline is put in front of this line.
    if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') whole.insert(0, 1, '\n');
  }
  // One write of the whole line: lines of two programs never interleave. One cut short (a
  // full disk, a file size limit) is taken back, so that the line is whole or absent.
  ssize_t n = ::write(fd, whole.data(), whole.size());
  const int error = errno;
  // A short write is undone by cutting the file back by the n bytes just added. If that cut fails,
  // n becomes -1 and the line counts as failed.
  if (n > 0 && n != static_cast<ssize_t>(whole.size())) {
    struct stat after {};
    if (::fstat(fd, &after) == 0 && after.st_size >= n && ::ftruncate(fd, after.st_size - n) != 0)
      n = -1;
  }
  ::close(fd);
  // A short write sets no errno of its own, so it is reported as ENOSPC.
  if (n != static_cast<ssize_t>(whole.size())) {
    m_error = m_path + ": " + std::strerror(n < 0 ? error : ENOSPC);
    return false;
  }
  return true;
}
