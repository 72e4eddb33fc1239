#pragma once
// Report files in memory: a report is checked without a folder. A file's
// content counts only once it is committed, as on disk.

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "io/report_files.h"

namespace gregorian {

class MemoryFiles final : public ReportFiles {
 public:
  // Committed files by path, each with its latest content.
  std::map<std::string, std::string> committed;
  std::set<std::string> folders;
  // Files created and not (yet) committed, by path.
  std::multiset<std::string> pending;

  void createFolder(const std::filesystem::path& folder, std::string_view) override {
    folders.insert(folder.string());
  }

  // Nothing in memory is a file the user keeps.
  void reserveNames(const std::filesystem::path&, NameRule, std::string_view) override {}

  std::unique_ptr<ReportFile> create(const std::filesystem::path& path,
                                     std::string_view) override {
    pending.insert(path.string());
    return std::make_unique<File>(*this, path.string());
  }

 private:
  class File final : public ReportFile {
   public:
    File(MemoryFiles& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
    ~File() override {
      if (!committed_) owner_.pending.erase(owner_.pending.find(path_));
    }
    std::ostream& stream() override { return content_; }
    void flush() override {}
    void commit() override {
      owner_.committed[path_] = content_.str();
      owner_.pending.erase(owner_.pending.find(path_));
      committed_ = true;
    }

   private:
    MemoryFiles& owner_;
    std::string path_;
    std::ostringstream content_;
    bool committed_ = false;
  };
};

}  // namespace gregorian
