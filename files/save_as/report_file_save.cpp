// The report-file type of Save-As. Every writer's result counts: a part that
// could not be written makes the whole save fail, and the half-made file is
// removed instead of taking the place of the old one.
#include "files/save_as/report_file_save.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "files/report_file/report_file_write.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/kernel/windows_path.h"
#include "platform/ole/whole_file.h"
#include "props/describe.h"
#include "runtime/memory/pool_heap.h"

namespace {

const ReportFileWriters* installedWriters = &kReportFileWriters;

// Writes every part into the file `fileName`; true when each one was.
bool writeParts(const ReportFileWriters& writers, ReportObject* report, ReportObject* compiled, const char* source,
                const char* fileName) {
  if (writers.saveFile(fileName, source, compiled) != 1) return false;
  if ((report->modeFlags & MODE_HAS_OLE) && writers.saveOleObjects(fileName, report->window) != 0) return false;
  if (writers.saveObjects(fileName, report->window) != 0) return false;
  return writers.saveReportData(fileName, report->window) == 0;
}

}  // namespace

const ReportFileWriters* gfSetReportFileWriters(const ReportFileWriters* writers) {
  const ReportFileWriters* previous = installedWriters;
  installedWriters = writers;
  return previous;
}

int32_t gfSaveReportFile(ReportObject* report, const char* fileName) {
  char* source = gfDescribe(report->window, "gridform.syntax");
  if (source == nullptr) return -1;
  const int32_t result = gfSaveReportSource(report, source, fileName);
  shPoolFree(report->heap, source);
  return result;
}

int32_t gfSaveReportSource(ReportObject* report, const char* source, const char* fileName) {
  int32_t result = -1;
  ReportObject* compiled = installedWriters != nullptr ? gfCompile(source, nullptr, report->ownerContext) : nullptr;
  if (compiled != nullptr) {
    const std::string target = nativePath(fileName);
    // The file is made under its own name in a fresh directory beside the
    // target, since it records the name it was written under.
    const std::string folder = wholeFileSiblingName(target);
    std::error_code error;
    if (!folder.empty() && std::filesystem::create_directory(folder, error)) {
      const std::string temporary = folder + "/" + std::filesystem::path(target).filename().string();
      const bool written = writeParts(*installedWriters, report, compiled, source, windowsFullPath(temporary).c_str());
      if (written && std::rename(temporary.c_str(), target.c_str()) == 0)
        result = report->table != nullptr ? report->table->primary.count : 0;
      std::filesystem::remove_all(folder, error);
    }
    shPoolDestroy(compiled->heap);
  }
  return result;
}
