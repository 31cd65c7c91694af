/*
 * Keeps every live window in one registry, where a handle is the address of its NativeWindow
 * record and IsWindow means membership in that set. CreateWindowExA builds the record, attaches
 * the class's control, lets the hook subclass it, then sends WM_CREATE. SendMessage goes to the
 * subclass procedure if one is set, else to DefWindowProc, which defers to the control or to
 * WindowTextProc. Nearly every call checks IsWindow first, so a destroyed or foreign handle gets
 * 0, FALSE or null. Changes are reported to the attached host where there is one; without one,
 * invalidations queue on the record.
 */
#include "WindowSystem.h"

#include <map>
#include <new>
#include <unordered_set>

#include "Services.h"
#include "text/TextCopy.h"

#if defined(__SANITIZE_ADDRESS__)
#define LANORIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LANORIX_ASAN 1
#endif
#endif
#if defined(LANORIX_ASAN)
#include <sanitizer/asan_interface.h>
// AddressSanitizer, detected by either compiler's test above, marks freed window storage
// unaddressable.
#define LANORIX_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define LANORIX_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
// Without AddressSanitizer the macros only evaluate their arguments.
#define LANORIX_POISON(p, n) ((void)(p), (void)(n))
#define LANORIX_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

// All the window system's state: classes by name, the live handles IsWindow consults, retired
// storage and the focused window.
struct Registry {
  std::map<std::string, ControlFactory> classes;
  std::unordered_set<HWND> windows;
  // The storage of destroyed windows' records. A handle is its record's address, so the
  // storage stays taken: no later window can get the handle of one that is gone, and a
  // timer, notification or caller holding the old handle finds no window. The record itself
  // is destroyed (texts, control, children gone); what stays is its fixed size, about 200
  // bytes a window, until ResetWindowSystem. Only dialogs make windows again and again.
  std::vector<void*> retired;
  // Stored by SetFocus as given; cleared when that window is destroyed and on reset.
  HWND focus = nullptr;
};

// Never destroyed: windows still open at exit, and the kept storage of gone ones, stay
// reachable instead of outliving their registry.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

void RegisterWindowClass(const std::string& name, ControlFactory factory) {
  // Replaces any factory already under this name; windows created earlier keep their controls.
  registry().classes[name] = std::move(factory);
}

HWND CreateWindowExA(DWORD exStyle, const std::string& className, const std::string& name,
                     DWORD style, int x, int y, int cx, int cy, HWND parent, UINT id,
                     const WindowCreateHook& beforeCreate, void* createParams) {
  // Raw storage plus placement new, so DestroyWindow can run the destructor yet keep the memory,
  // and ResetWindowSystem frees it with the matching operator delete.
  auto* hwnd = new (::operator new(sizeof(NativeWindow))) NativeWindow;
  hwnd->className = className;
  hwnd->text = name;
  hwnd->style = style;
  hwnd->exStyle = exStyle;
  hwnd->parent = parent;
  hwnd->id = id;
  // cx and cy become right and bottom: x=10, y=20, cx=100, cy=50 gives {10,20,110,70}, and
  // GetClientRect later yields {0,0,100,50}.
  hwnd->rect = RECT{x, y, x + cx, y + cy};
  // Registered before the factory, hook and WM_CREATE run, so each can already send messages to
  // the handle.
  registry().windows.insert(hwnd);
  auto it = registry().classes.find(className);
  // An unregistered class gets no control; its default processing is then WindowTextProc.
  if (it != registry().classes.end()) hwnd->control = it->second(hwnd);
  // The hook runs after the control exists, so a procedure it installs hears WM_CREATE and can
  // pass it on to the control.
  if (beforeCreate) beforeCreate(hwnd);

  CREATESTRUCT cs;
  cs.lpCreateParams = createParams;
  cs.hwndParent = parent;
  cs.id = id;
  cs.x = x;
  cs.y = y;
  cs.cx = cx;
  cs.cy = cy;
  cs.style = style;
  cs.name = name;
  cs.className = className;
  cs.exStyle = exStyle;
  // cs lives only for this call. A result of -1 aborts creation: the window and any children it
  // made are destroyed and the caller gets null.
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  return hwnd;
}

BOOL IsWindow(HWND hwnd) {
  return hwnd != nullptr && registry().windows.count(hwnd) != 0;
}

BOOL DestroyWindow(HWND hwnd) {
  // The destroying flag makes a nested call, say from a WM_DESTROY handler, return FALSE instead
  // of tearing down twice.
  if (!IsWindow(hwnd) || hwnd->destroying) return FALSE;
  hwnd->destroying = true;
  // Children go first, as on the platform.
  for (HWND child : GetChildren(hwnd)) DestroyWindow(child);
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  // Its timers go with it, whatever WM_DESTROY left running.
  if (TimerService* timers = AfxServices().timers) timers->KillTimers(hwnd);
  if (registry().focus == hwnd) registry().focus = nullptr;
  // The last message: whoever subclassed the window lets go of it.
  if (hwnd->wndProc != nullptr) hwnd->wndProc(hwnd, WM_NCDESTROY, 0, 0);
  // Erased before the destructor runs, so a control's destructor that sends to this handle finds
  // no window and gets 0.
  registry().windows.erase(hwnd);
  hwnd->~NativeWindow();
  // A sanitizer build still reports any use of the handle after this.
  LANORIX_POISON(hwnd, sizeof(NativeWindow));
  registry().retired.push_back(hwnd);
  return TRUE;
}

void SubclassWindow(HWND hwnd, WNDPROC proc, void* object) {
  if (!IsWindow(hwnd)) return;
  hwnd->wndProc = proc;
  // The object is dropped along with a null proc.
  hwnd->wndObject = proc != nullptr ? object : nullptr;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(hwnd)) return 0;
  if (hwnd->wndProc != nullptr) return hwnd->wndProc(hwnd, message, wParam, lParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CallControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT WindowTextProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(hwnd)) return 0;
  switch (message) {
    case WM_SETTEXT:
      // A null text pointer clears the text.
      hwnd->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(hwnd->text.size());
    case WM_GETTEXT:
      // Cut where a character ends, as every copy into a caller's buffer is.
      return CopyTextToBuffer(reinterpret_cast<char*>(lParam), static_cast<std::size_t>(wParam),
                              hwnd->text.data(), hwnd->text.size());
    case WM_SETFONT:
      hwnd->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(hwnd->font);
    default:
      return 0;
  }
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(hwnd)) return 0;
  // A control handles every message itself, text messages included; the host hears TextChanged
  // only for windows without one.
  if (hwnd->control) return hwnd->control->WndProc(message, wParam, lParam);
  const LRESULT result = WindowTextProc(hwnd, message, wParam, lParam);
  if (message == WM_SETTEXT && hwnd->host != nullptr) hwnd->host->TextChanged();
  return result;
}

HWND GetParent(HWND hwnd) {
  return IsWindow(hwnd) ? hwnd->parent : nullptr;
}
int GetDlgCtrlID(HWND hwnd) {
  return IsWindow(hwnd) ? static_cast<int>(hwnd->id) : 0;
}

std::vector<HWND> GetChildren(HWND parent) {
  std::vector<HWND> out;
  // A scan of all live windows in the unordered set's order, so children come in no fixed order; a
  // null parent gives the top-level windows.
  for (HWND h : registry().windows)
    if (h->parent == parent) out.push_back(h);
  return out;
}

HWND GetDlgItem(HWND parent, int id) {
  for (HWND h : registry().windows)
    if (h->parent == parent && static_cast<int>(h->id) == id) return h;
  return nullptr;
}

DWORD GetWindowStyle(HWND hwnd) {
  return IsWindow(hwnd) ? hwnd->style : 0;
}
void SetWindowStyle(HWND hwnd, DWORD style) {
  // An unchanged style sends nothing; otherwise the window hears WM_STYLECHANGED before the host
  // restyles.
  if (!IsWindow(hwnd) || hwnd->style == style) return;
  hwnd->style = style;
  SendMessage(hwnd, WM_STYLECHANGED, 0, 0);
  if (hwnd->host != nullptr) hwnd->host->StyleChanged();
}
DWORD GetWindowExStyle(HWND hwnd) {
  return IsWindow(hwnd) ? hwnd->exStyle : 0;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (!IsWindow(hwnd) || rect == nullptr) return FALSE;
  *rect = RECT{0, 0, hwnd->rect.right - hwnd->rect.left, hwnd->rect.bottom - hwnd->rect.top};
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  if (!IsWindow(hwnd)) return FALSE;
  hwnd->rect = RECT{x, y, x + cx, y + cy};
  // WM_SIZE carries the new client size, cx in the low and cy in the high half of lParam.
  SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(cx, cy));
  if (repaint) InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!IsWindow(hwnd)) return FALSE;
  if (hwnd->host != nullptr) {
    hwnd->host->Invalidate(rect, erase != FALSE);
  } else {
    // whole is set when rect is null, which leaves rect zero; the 65th request drops the oldest,
    // keeping the last 64.
    NativeWindow::Invalidation inv{rect ? *rect : RECT{}, rect == nullptr, erase != FALSE};
    // Bounded: only the most recent requests matter to anyone reading them.
    if (hwnd->pendingInvalidations.size() >= 64)
      hwnd->pendingInvalidations.erase(hwnd->pendingInvalidations.begin());
    hwnd->pendingInvalidations.push_back(inv);
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  // Without a host nothing is painted, yet the call succeeds.
  if (hwnd->host != nullptr) hwnd->host->UpdateNow();
  return TRUE;
}

int GetScrollPos(HWND hwnd, int bar) {
  // bar 0 is horizontal, 1 vertical; any other value reads 0 and writes nothing.
  if (!IsWindow(hwnd) || bar < 0 || bar > 1) return 0;
  return hwnd->scrollPos[bar];
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL) {
  if (!IsWindow(hwnd) || bar < 0 || bar > 1) return 0;
  int old = hwnd->scrollPos[bar];
  hwnd->scrollPos[bar] = pos;
  // The host hears only of real changes; the redraw argument is not used.
  if (old != pos && hwnd->host != nullptr) hwnd->host->ScrollBarsChanged();
  return old;
}

void SetScrollRange(HWND hwnd, int bar, int max, int page) {
  if (!IsWindow(hwnd) || bar < 0 || bar > 1) return;
  // An unchanged range and page notify no one.
  if (hwnd->scrollMax[bar] == max && hwnd->scrollPage[bar] == page) return;
  hwnd->scrollMax[bar] = max;
  hwnd->scrollPage[bar] = page;
  if (hwnd->host != nullptr) hwnd->host->ScrollBarsChanged();
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  if (!IsWindow(hwnd) || point == nullptr) return FALSE;
  // A host maps through the real screen; without one the window's and each ancestor's offsets are
  // summed: a child at (5,5) in a top window at (100,40) maps (0,0) to (105,45).
  if (hwnd->host != nullptr) {
    *point = hwnd->host->ClientToScreen(*point);
    return TRUE;
  }
  for (HWND h = hwnd; h != nullptr; h = h->parent) {
    point->x += h->rect.left;
    point->y += h->rect.top;
  }
  return TRUE;
}

HWND GetFocus() {
  return registry().focus;
}

HWND SetFocus(HWND hwnd) {
  HWND old = registry().focus;
  if (old == hwnd) return old;
  registry().focus = hwnd;
  // focus changes before either message, so GetFocus during WM_KILLFOCUS already returns the new
  // window; each message carries the other handle.
  if (IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (IsWindow(hwnd)) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

void ResetWindowSystem() {
  std::vector<HWND> tops;
  for (HWND h : registry().windows)
    if (h->parent == nullptr || !IsWindow(h->parent)) tops.push_back(h);
  for (HWND h : tops) DestroyWindow(h);
  registry().focus = nullptr;
  for (void* storage : registry().retired) {
    // Undoes the marking DestroyWindow made before the storage goes back to the allocator.
    LANORIX_UNPOISON(storage, sizeof(NativeWindow));
    ::operator delete(storage);
  }
  registry().retired.clear();
}
