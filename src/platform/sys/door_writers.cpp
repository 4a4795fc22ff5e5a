// Who besides a folder's owner may write it (door.h): its mode, its access lists, and a group that
// counts as the user's own.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/door.h"
#include "platform/sys/door_parts.h"
#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;
using namespace door_parts;

namespace {

// Walks a whole database (the users' or the groups') with its reentrant call (getpwent_r,
// getgrent_r) between `open` and `close`, until `stop` answers true for an entry; whether it did.
// Such a walk has one position for the whole process, so one walk at a time.
template <class Entry>
bool any_entry(void (*open)(), int (*next)(Entry*, char*, std::size_t, Entry**), void (*close)(),
               const std::function<bool(const Entry&)>& stop) {
  static std::mutex walking;
  const std::lock_guard<std::mutex> lock(walking);
  open();
  std::vector<char> buffer(1024);
  Entry entry{};
  bool stopped = false;
  for (;;) {
    Entry* found = nullptr;
    const int r = next(&entry, buffer.data(), buffer.size(), &found);
    if (r == ERANGE && buffer.size() < kMostEntry) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (r != 0 || found == nullptr) break;
    if (stop(*found)) {
      stopped = true;
      break;
    }
  }
  close();
  return stopped;
}

// The write right in an entry's rights.
constexpr unsigned kWrite = 2;

// The first entry of `list` (of `kind`) that lets someone counted by `user_counts` or
// `group_counts` write, its rights as the list's mask lets them through.
template <class UserCounts, class GroupCounts>
std::optional<OtherWriter> writer_in(const std::vector<AccessEntry>& list, AccessListKind kind, gid_t owning_group,
                                     const UserCounts& user_counts, const GroupCounts& group_counts) {
  using Tag = AccessEntry::Tag;
  unsigned mask = 07;
  for (const AccessEntry& entry : list)
    if (entry.tag == Tag::Mask) mask = entry.rights;
  for (const AccessEntry& entry : list) {
    OtherWriter writer;
    writer.entry = entry;
    writer.list = kind;
    switch (entry.tag) {
      case Tag::User:
        if ((entry.rights & mask & kWrite) == 0 || !user_counts(entry.id)) continue;
        writer.kind = OtherWriter::Kind::User;
        writer.id = entry.id;
        return writer;
      case Tag::Group:
      case Tag::OwningGroup:
        writer.id = entry.tag == Tag::Group ? entry.id : owning_group;
        if ((entry.rights & mask & kWrite) == 0 || !group_counts(writer.id)) continue;
        writer.kind = OtherWriter::Kind::Group;
        return writer;
      case Tag::Everyone:
        if ((entry.rights & kWrite) == 0) continue;
        writer.kind = OtherWriter::Kind::Everyone;
        return writer;
      case Tag::Owner:
      case Tag::Mask:
        continue;
    }
  }
  return std::nullopt;
}

OtherWriter unknown_writer(int errnum) {
  OtherWriter writer;
  writer.kind = OtherWriter::Kind::Unknown;
  writer.error = errnum;
  return writer;
}

// The name of a named entry's user or group as the database has it, else its number.
std::string entry_name(const AccessEntry& entry) {
  std::vector<char> buffer;
  if (entry.tag == AccessEntry::Tag::User) {
    passwd found{};
    if (const passwd* user = look_up(::getpwuid_r, static_cast<uid_t>(entry.id), found, buffer); user != nullptr)
      return utf8_to_cp1252(user->pw_name);
  } else if (entry.tag == AccessEntry::Tag::Group) {
    group found{};
    if (const group* named = look_up(::getgrgid_r, static_cast<gid_t>(entry.id), found, buffer); named != nullptr)
      return utf8_to_cp1252(named->gr_name);
  } else {
    return {};
  }
  return std::to_string(entry.id);
}

char tag_letter(AccessEntry::Tag tag) {
  switch (tag) {
    case AccessEntry::Tag::Owner:
    case AccessEntry::Tag::User:
      return 'u';
    case AccessEntry::Tag::OwningGroup:
    case AccessEntry::Tag::Group:
      return 'g';
    case AccessEntry::Tag::Mask:
      return 'm';
    case AccessEntry::Tag::Everyone:
      return 'o';
  }
  return '?';
}

// Rights as getfacl writes them: "rwx", "r-x".
std::string rights_text(unsigned rights) {
  return {(rights & 4) != 0 ? 'r' : '-', (rights & kWrite) != 0 ? 'w' : '-', (rights & 1) != 0 ? 'x' : '-'};
}

// An entry as getfacl writes it: "user:anna:rwx", "default:group::rwx".
std::string entry_text(const AccessEntry& entry, AccessListKind kind) {
  std::string text = kind == AccessListKind::Default ? "default:" : "";
  switch (tag_letter(entry.tag)) {
    case 'u':
      text += "user";
      break;
    case 'g':
      text += "group";
      break;
    case 'm':
      text += "mask";
      break;
    default:
      text += "other";
  }
  return text.append(":").append(entry_name(entry)).append(":").append(rights_text(entry.rights));
}

}  // namespace

bool group_holds_only(gid_t gid, uid_t uid) {
  std::vector<char> group_buffer;
  std::vector<char> user_buffer;
  group group_entry{};
  passwd user{};
  const group* found = look_up(::getgrgid_r, gid, group_entry, group_buffer);
  if (found == nullptr || look_up(::getpwuid_r, uid, user, user_buffer) == nullptr) return false;
  if (user.pw_gid != gid || std::string_view(found->gr_name) != user.pw_name) return false;
  const std::string name = user.pw_name;
  // Any member other than the user in any entry of that number makes the group shared: the
  // system gives a user every group whose entries name him.
  const bool named_other = any_entry<group>(::setgrent, ::getgrent_r, ::endgrent, [&](const group& each) {
    if (each.gr_gid != gid) return false;
    for (char** member = each.gr_mem; member != nullptr && *member != nullptr; ++member)
      if (*member != name) return true;
    return false;
  });
  if (named_other) return false;
  return !any_entry<passwd>(::setpwent, ::getpwent_r, ::endpwent,
                            [&](const passwd& each) { return each.pw_gid == gid && each.pw_uid != uid; });
}

std::optional<OtherWriter> other_writer(const Folder& folder, std::optional<uid_t> user, bool made_only) {
  const struct stat& st = folder.status();
  const auto user_counts = [&](uid_t uid) { return uid != st.st_uid && uid != 0 && (!user || uid != *user); };
  const auto group_counts = [&](gid_t gid) { return !user || !group_holds_only(gid, *user); };
  if (!made_only && (st.st_mode & S_IWOTH) != 0) return OtherWriter{};
  // Without the group's write bit no entry of the group class may write: the bits show the mask.
  if (!made_only && (st.st_mode & S_IWGRP) != 0) {
    const auto list = read_access_list(folder.fd(), AccessListKind::Access);
    if (!list) return unknown_writer(errno);
    if (auto writer = writer_in(*list, AccessListKind::Access, st.st_gid, user_counts, group_counts)) return writer;
    if (list->empty() && group_counts(st.st_gid)) {
      OtherWriter writer;
      writer.kind = OtherWriter::Kind::Group;
      writer.id = st.st_gid;
      return writer;
    }
  }
  if (!S_ISDIR(st.st_mode)) return std::nullopt;
  const auto defaults = read_access_list(folder.fd(), AccessListKind::Default);
  if (!defaults) return unknown_writer(errno);
  return writer_in(*defaults, AccessListKind::Default, st.st_gid, user_counts, group_counts);
}

std::string other_writer_text(const OtherWriter& writer) {
  using Kind = OtherWriter::Kind;
  std::string text;
  if (writer.kind == Kind::Unknown)
    return text.append("es lässt sich nicht sagen, wer sonst in ihn schreiben darf: seine Zugriffsliste (ACL) ist "
                       "nicht lesbar ("_cp)
        .append(error_text(writer.error))
        .append(")");
  if (writer.kind == Kind::Everyone) {
    text.append("jeder Benutzer");
  } else if (writer.kind == Kind::Group) {
    text.append("die ").append(group_text(writer.id));
  } else {
    text.append(user_text(writer.id));
  }
  if (!writer.entry) return text.append(" darf in ihn schreiben");
  if (writer.list == AccessListKind::Default)
    text.append(" darf in alles schreiben, was darin neu angelegt wird (Standard-ACL-Eintrag ");
  else
    text.append(" darf in ihn schreiben (ACL-Eintrag ");
  return text.append(entry_text(*writer.entry, writer.list)).append(")");
}

std::string other_writer_remedy(const OtherWriter& writer, const std::filesystem::path& folder) {
  using Tag = AccessEntry::Tag;
  std::string text;
  if (writer.kind == OtherWriter::Kind::Unknown) return text;
  if (!writer.entry || (writer.list == AccessListKind::Access && writer.entry->tag != Tag::User &&
                        writer.entry->tag != Tag::Group)) {
    text.append(writer.kind == OtherWriter::Kind::Everyone ? "chmod o-w" : "chmod g-w");
  } else {
    const Tag tag = writer.entry->tag;
    const unsigned rights = writer.entry->rights;
    if (tag == Tag::User || tag == Tag::Group) {
      text.append("setfacl -x ");
    } else {
      text.append("setfacl -m ");
    }
    if (writer.list == AccessListKind::Default) text.append("d:");
    text += tag_letter(tag);
    if (tag == Tag::User || tag == Tag::Group) {
      text.append(":").append(entry_name(*writer.entry));
    } else {
      // An owning group's or everyone's entry of the default list stays, without the write right.
      text.append("::").append(rights_text(rights & ~kWrite));
    }
  }
  return text.append(" ").append(path_text(folder));
}

bool Folder::writable_by_others() const {
  signed char known = held_->others_write.load(std::memory_order_relaxed);
  if (known < 0) {
    known = other_writer(*this).has_value() ? 1 : 0;
    held_->others_write.store(known, std::memory_order_relaxed);
  }
  return known == 1;
}

}  // namespace bx::platform
