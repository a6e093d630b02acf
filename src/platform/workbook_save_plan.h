#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/workbook_features.h"

namespace vlrs {

class MemoryWorkbook;
class WorkbookFiles;

// How the front ends save a workbook without losing anything by surprise:
// - a file that exists is never replaced without asking first (once per file and session);
// - the question says what the replaced file holds that cannot be kept, and offers a new file name
//   beside it as the default answer;
// - the previous version is kept beside the file ("Book1.bak.xlsx") whenever one is replaced;
// - a read-only workbook is never saved over the file it came from.
// The decisions and texts are pure functions; the front end shows the question through the Ui port
// (an input box whose default text is `suggested`) and then runs the plan.

enum class SaveDecision { Write, AskFirst, Refuse };

struct SaveRequest {
  std::filesystem::path source;  // the file the workbook came from; empty when never saved
  std::filesystem::path target;  // where the user asked to save
  bool readOnly = false;
  bool overwriteConfirmed = false;  // the user already agreed to replace `target` in this session
  WorkbookFeatures unkept;          // what `source` holds that the model does not (see DiskWorkbookFiles)
  int sheetCount = 1;
  bool hasFormatsOrFormulas = false;  // number formats, bold or formulas a .csv cannot hold
};

struct SavePlan {
  SaveDecision decision = SaveDecision::Write;
  std::filesystem::path target;
  std::filesystem::path backup;     // where the file being replaced goes first; empty when none is
  std::filesystem::path suggested;  // a free name beside the target: the default answer
  WorkbookFeatures losses;          // what this save does not keep
  std::string title;                // of the question or refusal box
  std::string message;              // AskFirst: the question; Refuse: why
};

using FileExists = std::function<bool(const std::filesystem::path&)>;

SavePlan PlanSave(const SaveRequest& request, const FileExists& exists);

// "Book1.xlsx" -> "Book1.bak.xlsx"; the one previous version kept beside the file.
std::filesystem::path BackupPathFor(const std::filesystem::path& target);
// The first of "Book1 (2).xlsx", "Book1 (3).xlsx" ... that does not exist.
std::filesystem::path FreeSiblingPath(const std::filesystem::path& target, const FileExists& exists);

// What the user's answer to an AskFirst question means: nothing or blank cancels; the target's own
// name (or path) replaces it; any other name saves there instead (in the target's folder when no
// folder is given, with the target's extension when none is given) and must be planned again.
enum class SaveAnswerKind { Cancel, Replace, SaveElsewhere };
struct SaveAnswer {
  SaveAnswerKind kind = SaveAnswerKind::Cancel;
  std::filesystem::path target;
};
SaveAnswer InterpretSaveAnswer(const SavePlan& plan, const std::optional<std::string>& answer);

// Files the user agreed to replace in this session, so the question comes before the first
// overwrite only.
class SaveConfirmations {
 public:
  bool confirmed(const std::filesystem::path& target) const;
  void confirm(const std::filesystem::path& target);

 private:
  std::set<std::string> confirmed_;
};

// The request for saving `book` as `target`: its source file, read-only flag, sheet count and (for a
// .csv target) whether its active sheet has formats, bold or formulas; `unkept` is what the adapter
// noted when the source was read (DiskWorkbookFiles::unkeptFeaturesOf).
SaveRequest MakeSaveRequest(const MemoryWorkbook& book, const std::filesystem::path& target,
                            const WorkbookFeatures& unkept, const SaveConfirmations& confirmations);

// Copies the file a Write plan (or an answered AskFirst plan) replaces to `plan.backup`, when there is
// one. Throws FileSaveError when the copy fails, so nothing is replaced without its backup.
void KeepPreviousVersion(const SavePlan& plan);

// Runs a Write plan (or an AskFirst plan the user answered with Replace): keeps the previous version
// at `plan.backup` when there is one, then saves through the port. Throws RuntimeError.
void RunSavePlan(const SavePlan& plan, const MemoryWorkbook& book, WorkbookFiles& files);

}  // namespace vlrs
