// com.canonical.dbusmenu over sd-bus: reads a host's requests into typed values, answers them from the
// menu's model, and tells the hosts of every change. Whatever a peer sends (unknown ids, wrong types, long
// lists, floods) is refused with an error and changes nothing.
#include "platform/linux/x11/DBusMenu.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace platform::x11 {

namespace {

// Start registers the object under this interface name, and every signal emitted below names it
// too, so a host's calls and the signals it hears share one name.
constexpr const char* kInterface = "com.canonical.dbusmenu";
// The longest lists a request may carry: far more than the menu has items or properties.
constexpr std::size_t kMaxNames = 32;
// Caps the int arrays of GetGroupProperties and AboutToShowGroup; ReadIds checks it only after the
// whole array has been read.
constexpr std::size_t kMaxIds = 256;
// Caps the number of (isvu) entries in one EventGroup call; OnEventGroup checks it while reading,
// before any event is taken.
constexpr std::size_t kMaxEvents = 64;

// Recovers the object passed as userdata to sd_bus_add_object_vtable in Start; every handler
// reaches the model and owner through it.
CDBusMenu* Self(void* userdata) {
  return static_cast<CDBusMenu*>(userdata);
}

// sd_bus_error_set_const fills the error and returns the matching negative errno, so a handler
// returning this makes sd-bus answer with that error instead of a reply.
int NoSuchItem(sd_bus_error* error) {
  return sd_bus_error_set_const(error, SD_BUS_ERROR_INVALID_ARGS, "No such menu item");
}

// Same error name as Busy; only the message text tells a too-long request from a refused one.
int TooLong(sd_bus_error* error) {
  return sd_bus_error_set_const(error, SD_BUS_ERROR_LIMITS_EXCEEDED, "Too many entries in one request");
}

int Busy(sd_bus_error* error) {
  return sd_bus_error_set_const(error, SD_BUS_ERROR_LIMITS_EXCEEDED, "Too many requests; try again later");
}

// Reads an array of strings of at most kMaxNames; -E2BIG when it holds more.
int ReadNames(sd_bus_message* m, std::vector<std::string>& names) {
  // Returns the exit_container result on success; sd_bus_message_read_basic gives 0 at the end of
  // the array, which ends the loop.
  int r = sd_bus_message_enter_container(m, 'a', "s");
  if (r < 0) return r;
  const char* name = nullptr;
  while ((r = sd_bus_message_read_basic(m, 's', &name)) > 0) {
    // Checked before appending, so exactly kMaxNames strings are accepted and the next one, e.g.
    // the 33rd, fails the whole request.
    if (names.size() == kMaxNames) return -E2BIG;
    names.emplace_back(name);
  }
  if (r < 0) return r;
  return sd_bus_message_exit_container(m);
}

// The array comes back as raw bytes; its count is the byte size over four, e.g. 1028 bytes hold
// 257 ids, more than kMaxIds, so -E2BIG. On success ids is replaced, not appended to.
int ReadIds(sd_bus_message* m, std::vector<std::int32_t>& ids) {
  const void* data = nullptr;
  std::size_t size = 0;
  const int r = sd_bus_message_read_array(m, 'i', &data, &size);
  if (r < 0) return r;
  if (size / sizeof(std::int32_t) > kMaxIds) return -E2BIG;
  const auto* first = static_cast<const std::int32_t*>(data);
  ids.assign(first, first + size / sizeof(std::int32_t));
  return 0;
}

// Turns the -E2BIG from ReadNames or ReadIds into a LIMITS_EXCEEDED reply; any other negative code
// passes through for sd-bus to report by its errno.
int ReadFailure(int r, sd_bus_error* error) {
  return r == -E2BIG ? TooLong(error) : r;
}

// Wraps the value in a D-Bus variant by its type; a bool goes as 1 or 0 since sd-bus reads 'b' as
// an int, and anything neither string nor bool is appended as int32.
int AppendValue(sd_bus_message* m, const DBusMenuValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return sd_bus_message_append(m, "v", "s", text->c_str());
  if (const auto* flag = std::get_if<bool>(&value)) return sd_bus_message_append(m, "v", "b", *flag ? 1 : 0);
  return sd_bus_message_append(m, "v", "i", std::get<std::int32_t>(value));
}

// Each step runs only while r is non-negative, so the first failure skips the rest and is
// returned; the callers then drop the message unsent.
int AppendProperties(sd_bus_message* m, const DBusMenuProperties& properties) {
  int r = sd_bus_message_open_container(m, 'a', "{sv}");
  for (const auto& [name, value] : properties) {
    if (r >= 0) r = sd_bus_message_open_container(m, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(m, "s", name.c_str());
    if (r >= 0) r = AppendValue(m, value);
    if (r >= 0) r = sd_bus_message_close_container(m);
  }
  if (r >= 0) r = sd_bus_message_close_container(m);
  return r;
}

// Writes one (ia{sv}av) struct and recurses into the children, each wrapped in a variant as the
// layout signature needs; the recursion goes only as deep as the node the model built.
int AppendNode(sd_bus_message* m, const DBusMenuNode& node) {
  int r = sd_bus_message_open_container(m, 'r', "ia{sv}av");
  if (r >= 0) r = sd_bus_message_append(m, "i", node.id);
  if (r >= 0) r = AppendProperties(m, node.properties);
  if (r >= 0) r = sd_bus_message_open_container(m, 'a', "v");
  for (const DBusMenuNode& child : node.children) {
    if (r >= 0) r = sd_bus_message_open_container(m, 'v', "(ia{sv}av)");
    if (r >= 0) r = AppendNode(m, child);
    if (r >= 0) r = sd_bus_message_close_container(m);
  }
  if (r >= 0) r = sd_bus_message_close_container(m);
  if (r >= 0) r = sd_bus_message_close_container(m);
  return r;
}

// The length is in bytes, four per id; an empty vector appends an empty array.
int AppendIds(sd_bus_message* m, const std::vector<std::int32_t>& ids) {
  return sd_bus_message_append_array(m, 'i', ids.data(), ids.size() * sizeof(std::int32_t));
}

}  // namespace

// Registers nothing on the bus; handlers are reachable only after Start.
CDBusMenu::CDBusMenu(sd_bus* bus, Owner owner) : m_bus(bus), m_owner(std::move(owner)) {}

CDBusMenu::~CDBusMenu() = default;

// Built once as a function-local static. Every method is marked unprivileged, so any peer on the
// bus may call them, which is why the handlers bound list lengths and check the owner's backlog.
// The four properties share GetMenuProperty and are constant.
const sd_bus_vtable* CDBusMenu::Vtable() {
  static const sd_bus_vtable vtable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_PROPERTY("Version", "u", GetMenuProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
      SD_BUS_PROPERTY("TextDirection", "s", GetMenuProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
      SD_BUS_PROPERTY("Status", "s", GetMenuProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
      SD_BUS_PROPERTY("IconThemePath", "as", GetMenuProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
      SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", OnGetLayout, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})", OnGetGroupProperties,
                    SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("GetProperty", "is", "v", OnGetProperty, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("Event", "isvu", "", OnEvent, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("EventGroup", "a(isvu)", "ai", OnEventGroup, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("AboutToShow", "i", "b", OnAboutToShow, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("AboutToShowGroup", "ai", "aiai", OnAboutToShowGroup, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
      SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
      SD_BUS_SIGNAL("ItemActivationRequested", "iu", 0),
      SD_BUS_VTABLE_END,
  };
  return vtable;
}

// On failure m_object is left as it was and the sd-bus error code is returned.
int CDBusMenu::Start() {
  sd_bus_slot* slot = nullptr;
  const int r = sd_bus_add_object_vtable(m_bus, &slot, kPath, kInterface, Vtable(), this);
  // m_object takes the slot, so the registration lasts as long as that holder keeps it.
  if (r >= 0) m_object.reset(slot);
  return r;
}

// A layout change sends only LayoutUpdated; its parent 0 names the root, so hosts fetch the whole
// tree again, which carries any property changes as well. Nothing is sent when the model reports
// no change.
void CDBusMenu::Set(const TrayMenu& menu) {
  const DBusMenuChange change = m_model.Set(menu);
  if (change.layout)
    EmitLayoutUpdated();
  else if (!change.updated.empty())
    EmitItemsUpdated(change);
}

void CDBusMenu::EmitLayoutUpdated() {
  // The send result is ignored; a failed signal leaves the model as set.
  sd_bus_emit_signal(m_bus, kPath, kInterface, "LayoutUpdated", "ui", m_model.Revision(), 0);
}

// Fills two arrays: each updated id with the properties the model gives for an empty name list,
// and each removed id with the names it lost. On any failure nothing is sent, and the message is
// unreferenced either way.
void CDBusMenu::EmitItemsUpdated(const DBusMenuChange& change) {
  sd_bus_message* signal = nullptr;
  int r = sd_bus_message_new_signal(m_bus, &signal, kPath, kInterface, "ItemsPropertiesUpdated");
  if (r >= 0) r = sd_bus_message_open_container(signal, 'a', "(ia{sv})");
  for (std::int32_t id : change.updated) {
    if (r >= 0) r = sd_bus_message_open_container(signal, 'r', "ia{sv}");
    if (r >= 0) r = sd_bus_message_append(signal, "i", id);
    if (r >= 0) r = AppendProperties(signal, *m_model.Properties(id, {}));
    if (r >= 0) r = sd_bus_message_close_container(signal);
  }
  if (r >= 0) r = sd_bus_message_close_container(signal);
  if (r >= 0) r = sd_bus_message_open_container(signal, 'a', "(ias)");
  for (const auto& [id, names] : change.removed) {
    if (r >= 0) r = sd_bus_message_open_container(signal, 'r', "ias");
    if (r >= 0) r = sd_bus_message_append(signal, "i", id);
    if (r >= 0) r = sd_bus_message_open_container(signal, 'a', "s");
    for (const std::string& name : names) {
      if (r >= 0) r = sd_bus_message_append(signal, "s", name.c_str());
    }
    if (r >= 0) r = sd_bus_message_close_container(signal);
    if (r >= 0) r = sd_bus_message_close_container(signal);
  }
  if (r >= 0) r = sd_bus_message_close_container(signal);
  if (r >= 0) sd_bus_send(m_bus, signal, nullptr);
  sd_bus_message_unref(signal);
}

// The order matters: the request is fully parsed first, so a malformed one gets its own error;
// only then is the backlog checked, the layout looked up, and the owner told of the read.
int CDBusMenu::OnGetLayout(sd_bus_message* call, void* userdata, sd_bus_error* error) {
  CDBusMenu* self = Self(userdata);
  std::int32_t parent = 0;
  std::int32_t depth = 0;
  std::vector<std::string> names;
  int r = sd_bus_message_read(call, "ii", &parent, &depth);
  if (r >= 0) r = ReadNames(call, names);
  if (r < 0) return ReadFailure(r, error);
  if (self->m_owner.backlogged()) return Busy(error);
  const auto layout = self->m_model.Layout(parent, depth, names);
  if (!layout) return NoSuchItem(error);
  // Reached only for a layout that exists, and before the reply is built, so a failed send still
  // counts as a read.
  self->m_owner.read();
  sd_bus_message* reply = nullptr;
  r = sd_bus_message_new_method_return(call, &reply);
  if (r >= 0) r = sd_bus_message_append(reply, "u", self->m_model.Revision());
  if (r >= 0) r = AppendNode(reply, *layout);
  // A null bus makes sd_bus_send use the bus the call came on; a non-negative return tells sd-bus
  // the call has been answered.
  if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

// Unknown ids are left out of the answer, as hosts that ask for items they knew a layout ago expect.
int CDBusMenu::OnGetGroupProperties(sd_bus_message* call, void* userdata, sd_bus_error* error) {
  CDBusMenu* self = Self(userdata);
  std::vector<std::int32_t> ids;
  std::vector<std::string> names;
  int r = ReadIds(call, ids);
  if (r >= 0) r = ReadNames(call, names);
  if (r < 0) return ReadFailure(r, error);
  if (self->m_owner.backlogged()) return Busy(error);
  sd_bus_message* reply = nullptr;
  r = sd_bus_message_new_method_return(call, &reply);
  if (r >= 0) r = sd_bus_message_open_container(reply, 'a', "(ia{sv})");
  // The model is asked even after an append has failed; only the appends are skipped, and the
  // final error is returned.
  for (std::int32_t id : ids) {
    const auto properties = self->m_model.Properties(id, names);
    if (!properties) continue;
    if (r >= 0) r = sd_bus_message_open_container(reply, 'r', "ia{sv}");
    if (r >= 0) r = sd_bus_message_append(reply, "i", id);
    if (r >= 0) r = AppendProperties(reply, *properties);
    if (r >= 0) r = sd_bus_message_close_container(reply);
  }
  if (r >= 0) r = sd_bus_message_close_container(reply);
  if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

// The model answers with no value for an unknown item and with an empty list when the item lacks
// the named property; otherwise the first entry's value is the answer. Unlike the other readers,
// this handler does not ask whether the owner is backlogged.
int CDBusMenu::OnGetProperty(sd_bus_message* call, void* userdata, sd_bus_error* error) {
  CDBusMenu* self = Self(userdata);
  std::int32_t id = 0;
  const char* name = nullptr;
  const int r = sd_bus_message_read(call, "is", &id, &name);
  if (r < 0) return r;
  const auto properties = self->m_model.Properties(id, {name});
  if (!properties) return NoSuchItem(error);
  if (properties->empty())
    return sd_bus_error_set_const(error, SD_BUS_ERROR_UNKNOWN_PROPERTY, "The item has no such property");
  sd_bus_message* reply = nullptr;
  int w = sd_bus_message_new_method_return(call, &reply);
  if (w >= 0) w = AppendValue(reply, properties->front().second);
  if (w >= 0) w = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return w;
}

// The model maps an item id and an event name to a command; an unknown pair is refused. A real
// command must pass admitChoice before the owner is told of it with the host's timestamp.
int CDBusMenu::TakeEvent(std::int32_t id, const char* name, std::uint32_t timestamp, sd_bus_error* error) {
  const auto command = m_model.CommandOfEvent(id, name);
  if (!command) return NoSuchItem(error);
  // A click on a submenu's caption means nothing to the program either.
  if (*command == 0) return 0;
  if (!m_owner.admitChoice()) return Busy(error);
  m_owner.chosen(*command, timestamp);
  return 0;
}

int CDBusMenu::OnEvent(sd_bus_message* call, void* userdata, sd_bus_error* error) {
  CDBusMenu* self = Self(userdata);
  std::int32_t id = 0;
  const char* name = nullptr;
  std::uint32_t timestamp = 0;
  int r = sd_bus_message_read(call, "is", &id, &name);
  // The event's data variant is skipped unread; only the id, name and timestamp matter here.
  if (r >= 0) r = sd_bus_message_skip(call, "v");
  if (r >= 0) r = sd_bus_message_read(call, "u", &timestamp);
  if (r < 0) return r;
  r = self->TakeEvent(id, name, timestamp, error);
  if (r < 0) return r;
  // The empty reply goes out only after TakeEvent succeeded, so a refused event gets an error
  // instead.
  return sd_bus_reply_method_return(call, "");
}

// Answers with the ids of the events that were refused; when every one was, the call fails. The whole
// request is read before any of it is taken, so that one too long changes nothing.
int CDBusMenu::OnEventGroup(sd_bus_message* call, void* userdata, sd_bus_error* error) {
  CDBusMenu* self = Self(userdata);
  struct Event {
    std::int32_t id = 0;
    std::string name;
    std::uint32_t timestamp = 0;
  };
  std::vector<Event> events;
  int r = sd_bus_message_enter_container(call, 'a', "(isvu)");
  // enter_container returns 0 at the end of the array, which ends the loop with r at 0.
  while (r >= 0 && (r = sd_bus_message_enter_container(call, 'r', "isvu")) > 0) {
    // For example, a 65th entry fails the call before any of the first 64 is taken.
    if (events.size() == kMaxEvents) return TooLong(error);
    Event event;
    const char* name = nullptr;
    r = sd_bus_message_read(call, "is", &event.id, &name);
    if (r >= 0) r = sd_bus_message_skip(call, "v");
    if (r >= 0) r = sd_bus_message_read(call, "u", &event.timestamp);
    if (r >= 0) r = sd_bus_message_exit_container(call);
    if (r < 0) return r;
    // The name is copied so the list owns its text once reading moves on.
    event.name = name;
    events.push_back(std::move(event));
  }
  if (r >= 0) r = sd_bus_message_exit_container(call);
  if (r < 0) return r;
  std::vector<std::int32_t> refused;
  for (const Event& event : events) {
    // Each event gets its own error, freed after use, so one refusal does not leave an error set
    // on the call's reply.
    sd_bus_error one{};  // SD_BUS_ERROR_NULL, without the C compound literal
    if (self->TakeEvent(event.id, event.name.c_str(), event.timestamp, &one) < 0) refused.push_back(event.id);
    sd_bus_error_free(&one);
  }
  // For example, three events all refused fail the call with NoSuchItem, even when the cause was
  // Busy; an empty request gets an empty reply.
  if (!events.empty() && refused.size() == events.size()) return NoSuchItem(error);
  sd_bus_message* reply = nullptr;
  r = sd_bus_message_new_method_return(call, &reply);
  if (r >= 0) r = AppendIds(reply, refused);
  if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

// The menu is always up to date by the time a host shows it: it never needs a fresh layout.
int CDBusMenu::OnAboutToShow(sd_bus_message* call, void* userdata, sd_bus_error* error) {
  // Replies false for any known item; only an unknown id is an error.
  CDBusMenu* self = Self(userdata);
  std::int32_t id = 0;
  const int r = sd_bus_message_read(call, "i", &id);
  if (r < 0) return r;
  if (!self->m_model.Contains(id)) return NoSuchItem(error);
  return sd_bus_reply_method_return(call, "b", 0);
}

// The first array (items needing an update) is always empty; the second lists the unknown ids,
// e.g. ids {1, 99} with 99 unknown give ([], [99]). Unknown ids do not fail the call.
int CDBusMenu::OnAboutToShowGroup(sd_bus_message* call, void* userdata, sd_bus_error* error) {
  CDBusMenu* self = Self(userdata);
  std::vector<std::int32_t> ids;
  int r = ReadIds(call, ids);
  if (r < 0) return ReadFailure(r, error);
  std::vector<std::int32_t> unknown;
  for (std::int32_t id : ids) {
    if (!self->m_model.Contains(id)) unknown.push_back(id);
  }
  sd_bus_message* reply = nullptr;
  r = sd_bus_message_new_method_return(call, &reply);
  if (r >= 0) r = AppendIds(reply, {});
  if (r >= 0) r = AppendIds(reply, unknown);
  if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

int CDBusMenu::GetMenuProperty(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                               void*, sd_bus_error*) {
  if (std::strcmp(property, "Version") == 0) return sd_bus_message_append(reply, "u", 3u);
  if (std::strcmp(property, "TextDirection") == 0) return sd_bus_message_append(reply, "s", "ltr");
  if (std::strcmp(property, "Status") == 0) return sd_bus_message_append(reply, "s", "normal");
  // Only IconThemePath reaches here, since the vtable registers four properties; a count of 0
  // appends an empty string array.
  return sd_bus_message_append(reply, "as", 0);
}

}  // namespace platform::x11
