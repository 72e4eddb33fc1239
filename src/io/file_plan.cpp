#include "io/file_plan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <tuple>

#include "io/fatal_error.h"
#include "io/shown_text.h"

namespace gregorian {

namespace fs = std::filesystem;

namespace {

// Where a file is or will be: the identity of the file, or of the nearest
// folder above it that exists, and the names below that folder.
struct Location {
  FileIdentity anchor;
  std::string below;  // empty for a file that exists

  bool operator==(const Location&) const = default;
  bool operator<(const Location& other) const {
    return std::tie(anchor.device, anchor.inode, below) <
           std::tie(other.anchor.device, other.anchor.inode, other.below);
  }
  // Whether this lies in folder (or is it).
  bool within(const Location& folder) const {
    return anchor == folder.anchor && (folder.below.empty() || below == folder.below ||
                                       below.starts_with(folder.below + "/"));
  }
};

// Through links, also to a file that does not exist yet; none for a path
// above which nothing exists.
std::optional<Location> locationOf(const fs::path& path) {
  const fs::path target = linkTarget(path.empty() ? fs::path(".") : path);
  Location location;
  if (identityOfPath(target, location.anchor)) return location;
  std::error_code error;
  fs::path at = fs::absolute(target, error);
  if (error) at = target;
  at = at.lexically_normal();
  if (!at.has_filename() && at.has_relative_path()) at = at.parent_path();
  while (!identityOfPath(at, location.anchor)) {
    if (!at.has_relative_path()) return std::nullopt;
    const std::string name = at.filename().string();
    location.below = location.below.empty() ? name : name + "/" + location.below;
    at = at.parent_path();
  }
  return location;
}

fs::path folderOf(const fs::path& path) {
  return path.parent_path().empty() ? fs::path(".") : path.parent_path();
}

// One file as the clash check compares it.
struct Point {
  Location location;
  std::string role;
  std::string name;
  std::string given;
  bool placed = false;
  bool write = false;
};

std::string described(const Point& point) {
  std::string text = "the " + point.role;
  if (!point.name.empty()) text += " \"" + shownName(point.name) + "\"";
  return text;
}

// The refusal stands at the later file's place unless only the earlier one
// has a place the user wrote.
PlanRefusal clashOf(const Point& earlier, const Point& later) {
  const bool laterLeads = later.placed || !earlier.placed;
  const Point& lead = laterLeads ? later : earlier;
  const Point& other = laterLeads ? earlier : later;
  std::string what = described(lead) + " is the same file as " + described(other);
  if (!other.given.empty()) what += " (" + other.given + ")";
  return {lead.given.empty() ? "gregorian" : lead.given, what};
}

// The files met so far at one location: the first, and the first written.
struct Met {
  std::size_t first = 0;
  std::optional<std::size_t> firstWritten;
};

// What a folder's writer would write at path (a name in the folder or in
// one of its subfolders, through a link or not), or none.
std::optional<Point> pictureAt(const PlannedFolder& folder, const Location& where,
                               const fs::path& path) {
  const fs::path parent = folderOf(path);
  const std::string name = path.filename().string();
  const auto at = [&](const fs::path& folderPath) {
    const std::optional<Location> location = locationOf(folderPath);
    return location && *location == where;
  };
  fs::path relative;
  if (folder.files(name) && at(parent)) {
    relative = name;
  } else if (folder.subfolders && folder.subfolders(parent.filename().string()) &&
             folder.filesInSubfolders(name) && at(folderOf(parent))) {
    relative = parent.filename() / name;
  } else {
    return std::nullopt;
  }
  return Point{
      {}, folder.filesRole, (folder.path / relative).string(), folder.given, false, true};
}

// Calls visit with every file already in folder under a name its writer
// takes, until visit returns a refusal.
template <typename Visit>
std::optional<PlanRefusal> everyTakenName(const PlannedFolder& folder, Visit visit) {
  std::error_code error;
  for (fs::directory_iterator entry(folder.path, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (folder.files(name)) {
      if (auto refusal = visit(fs::path(name))) return refusal;
    }
    std::error_code ignored;
    if (!folder.subfolders || !folder.subfolders(name) || !entry->is_directory(ignored))
      continue;
    std::error_code inner;
    for (fs::directory_iterator file(entry->path(), inner), last; !inner && file != last;
         file.increment(inner)) {
      const std::string fileName = file->path().filename().string();
      if (!folder.filesInSubfolders(fileName)) continue;
      if (auto refusal = visit(fs::path(name) / fileName)) return refusal;
    }
  }
  return std::nullopt;
}

// Why nothing can be created at path (as the system would say it), or
// nothing when it can. A missing folder that the run makes first is no
// reason.
int creationFault(const fs::path& path, const std::vector<Location>& madeFirst) {
  const fs::path target = linkTarget(path);
  struct stat s {};
  if (::stat(target.c_str(), &s) == 0) {
    if (S_ISDIR(s.st_mode)) return EISDIR;
    // A file that exists is written over, or replaced through a temporary
    // beside it.
    if (access(target.c_str(), W_OK) != 0 &&
        access(folderOf(target).c_str(), W_OK | X_OK) != 0)
      return EACCES;
    return 0;
  }
  const fs::path folder = folderOf(target);
  if (::stat(folder.c_str(), &s) == 0) {
    if (!S_ISDIR(s.st_mode)) return ENOTDIR;
    return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
  }
  const int missing = errno;
  if (missing == ENOENT) {
    const std::optional<Location> location = locationOf(folder);
    for (const Location& made : madeFirst) {
      if (location && location->within(made)) return 0;
    }
  }
  return missing;
}

// Why a folder cannot be made (or used, when it exists): as creationFault,
// for the folder and the files it will hold.
std::string folderFault(const fs::path& folder) {
  std::error_code ignored;
  if (fs::is_symlink(folder, ignored) && !fs::exists(folder, ignored)) {
    return ": it is a symbolic link to a missing folder";
  }
  struct stat s {};
  fs::path at = folder;
  while (::stat(at.c_str(), &s) != 0) {
    if (errno != ENOENT) return systemReason(errno);
    if (!at.has_relative_path() || at.parent_path().empty()) {
      at = ".";
      if (::stat(at.c_str(), &s) != 0) return systemReason(errno);
      break;
    }
    at = at.parent_path();
  }
  if (!S_ISDIR(s.st_mode)) return systemReason(ENOTDIR);
  return access(at.c_str(), W_OK | X_OK) == 0 ? std::string() : systemReason(errno);
}

// The files of a plan at their locations, met in the order declared.
class ClashCheck {
 public:
  ClashCheck(const std::vector<PlannedStream>& streams,
             const std::vector<PlannedFile>& files) {
    for (const PlannedStream& stream : streams) {
      streams_.push_back({{stream.identity, {}},
                          stream.role,
                          {},
                          stream.given,
                          false,
                          stream.use == FileUse::Write});
    }
    for (const PlannedFile& file : files) {
      if (const std::optional<Location> location = locationOf(file.path))
        points_.push_back(pointOf(file, *location));
    }
  }

  static Point pointOf(const PlannedFile& file, const Location& location) {
    return {location,   file.role,   file.name,
            file.given, file.placed, file.use == FileUse::Write};
  }

  void addFolder(const PlannedFolder& folder, const Location& location) {
    points_.push_back(
        {location, folder.role, folder.path.string(), folder.given, false, true});
  }

  // Two files at one location, one of them written; streams are the
  // program's own and may share a file.
  std::optional<PlanRefusal> meet() {
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const Point& point = points_[i];
      for (const Point& stream : streams_) {
        if (stream.location == point.location && (stream.write || point.write))
          return clashOf(stream, point);
      }
      const auto [found, fresh] = met_.try_emplace(point.location, Met{i, std::nullopt});
      Met& earlier = found->second;
      if (!fresh && point.write) return clashOf(points_[earlier.first], point);
      if (!fresh && earlier.firstWritten)
        return clashOf(points_[*earlier.firstWritten], point);
      if (point.write && !earlier.firstWritten) earlier.firstWritten = i;
    }
    return std::nullopt;
  }

  // A picture that would replace a file met before (or a stream).
  std::optional<PlanRefusal> replacedBy(const Point& picture) const {
    for (const Point& stream : streams_) {
      if (stream.location == picture.location) return clashOf(stream, picture);
    }
    const auto found = met_.find(picture.location);
    if (found == met_.end()) return std::nullopt;
    return clashOf(points_[found->second.first], picture);
  }

 private:
  std::vector<Point> streams_;
  std::vector<Point> points_;
  std::map<Location, Met> met_;
};

// A file of the plan under a name the folder's writer takes, or a file
// already in the folder under such a name that leads to a file of the plan
// (a link).
std::optional<PlanRefusal> folderClash(const PlannedFolder& folder,
                                       const Location& location,
                                       const std::vector<PlannedFile>& files,
                                       const ClashCheck& check) {
  for (const PlannedFile& file : files) {
    for (const fs::path& named : {file.path, linkTarget(file.path)}) {
      if (const std::optional<Point> picture = pictureAt(folder, location, named))
        return clashOf(ClashCheck::pointOf(file, {}), *picture);
    }
  }
  return everyTakenName(
      folder, [&](const fs::path& relative) -> std::optional<PlanRefusal> {
        const fs::path path = folder.path / relative;
        const std::optional<Location> taken = locationOf(path);
        if (!taken) return std::nullopt;
        return check.replacedBy(
            {*taken, folder.filesRole, path.string(), folder.given, false, true});
      });
}

}  // namespace

std::optional<PlanRefusal> FilePlan::clash() const {
  ClashCheck check(streams_, files_);
  std::vector<std::optional<Location>> folderLocations;
  for (const PlannedFolder& folder : folders_) {
    folderLocations.push_back(locationOf(folder.path));
    if (folderLocations.back()) check.addFolder(folder, *folderLocations.back());
  }
  if (std::optional<PlanRefusal> refusal = check.meet()) return refusal;
  for (std::size_t f = 0; f < folders_.size(); ++f) {
    if (!folderLocations[f]) continue;
    if (std::optional<PlanRefusal> refusal =
            folderClash(folders_[f], *folderLocations[f], files_, check))
      return refusal;
  }
  return std::nullopt;
}

std::optional<PlanRefusal> FilePlan::uncreatable() const {
  std::vector<Location> madeFirst;
  for (const PlannedFolder& folder : folders_) {
    if (!folder.madeFirst) continue;
    if (const std::optional<Location> location = locationOf(folder.path))
      madeFirst.push_back(*location);
  }
  for (const PlannedFile& file : files_) {
    if (file.use != FileUse::Write) continue;
    if (const int fault = creationFault(file.path, madeFirst); fault != 0) {
      return PlanRefusal{file.placed ? file.given : "gregorian",
                         "cannot create the " + file.role + " (" + shownName(file.name) +
                             ")" + systemReason(fault)};
    }
  }
  for (const PlannedFolder& folder : folders_) {
    if (const std::string fault = folderFault(folder.path); !fault.empty()) {
      return PlanRefusal{"gregorian", "cannot create the " + folder.role + " (" +
                                          shownName(folder.path.string()) + ")" + fault};
    }
  }
  return std::nullopt;
}

std::vector<std::string> FilePlan::shownOutputs() const {
  std::vector<std::string> shown;
  for (const PlannedFile& file : files_) {
    if (file.use == FileUse::Write) shown.push_back(shownName(file.path.string()));
  }
  return shown;
}

}  // namespace gregorian
