/*
 * Decides how a save may proceed before anything is written. MakeSaveRequest gathers the facts,
 * and PlanSave turns them into a plan by testing refusals first, then losses, then whether the
 * target exists. After an AskFirst plan, InterpretSaveAnswer says whether to run that plan or to
 * plan again for another path. RunSavePlan copies the old file before it calls the port. PlanSave
 * asks about existing files through the function it is given, while SameFile and
 * KeepPreviousVersion look at the disk themselves.
 */
#include "platform/workbook_save_plan.h"

#include "base/runtime_error.h"
#include "base/text.h"
#include "host/memory_host.h"
#include "host/workbook_files.h"
#include "platform/workbook_file_error.h"
#include "platform/workbook_file_format.h"

namespace vlrs {

namespace {

constexpr const char* kSaveTitle = "Save";

std::string Quoted(const std::filesystem::path& p) {
  return "\"" + p.filename().string() + "\"";
}

// Three phrases give "charts, pictures and comments", two are joined by "and" alone, and an empty
// list gives an empty string.
std::string JoinPhrases(const std::vector<std::string>& phrases) {
  std::string out;
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    if (i > 0) out += i + 1 == phrases.size() ? " and " : ", ";
    out += phrases[i];
  }
  return out;
}

// Confirmations are stored and looked up by this key, so a relative and an absolute spelling of
// one path agree while the current directory stays the same. Links are not resolved.
std::string NormalKey(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::absolute(p, ec).lexically_normal().string();
}

}  // namespace

std::filesystem::path BackupPathFor(const std::filesystem::path& target) {
  std::filesystem::path backup = target;
  backup.replace_filename(target.stem().string() + ".bak" + target.extension().string());
  return backup;
}

std::filesystem::path FreeSiblingPath(const std::filesystem::path& target, const FileExists& exists) {
  // Counting starts at 2 because the target itself counts as the first, and it has no upper bound:
  // `exists` must return false for some candidate or the loop does not end.
  for (int n = 2;; ++n) {
    std::filesystem::path candidate = target;
    candidate.replace_filename(target.stem().string() + " (" + std::to_string(n) + ")" +
                               target.extension().string());
    if (!exists(candidate)) return candidate;
  }
}

SavePlan PlanSave(const SaveRequest& request, const FileExists& exists) {
  SavePlan plan;
  plan.target = request.target;
  plan.title = kSaveTitle;
  const WorkbookFileFormat format = FormatOfPath(request.target);
  // False for a workbook never saved, whose source is empty.
  const bool overSource = SameFile(request.target, request.source);
  // Worked out before any decision, since both refusals and the question offer this name.
  plan.suggested = FreeSiblingPath(request.target, exists);

  // The format is tested before the read-only rule, so a read-only .xlsm saved over itself gets
  // the message about formats.
  if (!CanWriteFormat(format)) {
    plan.decision = SaveDecision::Refuse;
    plan.suggested.replace_extension(".xlsx");
    plan.message =
        "A workbook can be saved as .xlsx or .csv only. Save it as " + Quoted(plan.suggested) + " instead.";
    return plan;
  }
  if (request.readOnly && overSource) {
    plan.decision = SaveDecision::Refuse;
    plan.message = Quoted(request.target) +
                   " was opened read-only and cannot be saved over. Save it under "
                   "another name, such as " +
                   Quoted(plan.suggested) + ".";
    return plan;
  }

  // Source features count as lost only when the source is overwritten; saving elsewhere leaves
  // them intact in the old file.
  if (overSource) plan.losses.merge(request.unkept);
  if (format == WorkbookFileFormat::Csv) {
    if (request.sheetCount > 1) plan.losses.add(UnkeptFeature::OtherSheets);
    if (request.hasFormatsOrFormulas) plan.losses.add(UnkeptFeature::NumberFormats);
  }

  // A new file needs no question or backup, yet the plan still carries its losses, so a caller can
  // report them.
  if (!exists(request.target)) return plan;
  plan.backup = BackupPathFor(request.target);
  // The decision stays Write, but the backup path is already set, so a confirmed overwrite is
  // still backed up.
  if (request.overwriteConfirmed) return plan;

  plan.decision = SaveDecision::AskFirst;
  std::string text = Quoted(request.target) + " already exists";
  text +=
      overSource ? " (this workbook was opened from it) and would be replaced." : " and would be replaced.";
  if (plan.losses.any()) {
    text += "\n\nThese cannot be kept and would be lost: " + JoinPhrases(plan.losses.descriptions()) + ".";
  }
  text += "\nThe previous version would be kept as " + Quoted(plan.backup) + ".";
  text +=
      "\n\nSave as a new file under the name below, or enter " + Quoted(request.target) + " to replace it.";
  plan.message = std::move(text);
  return plan;
}

SaveAnswer InterpretSaveAnswer(const SavePlan& plan, const std::optional<std::string>& answer) {
  // No answer at all, as from a cancelled box, and a blank one both return the default kind,
  // Cancel.
  if (!answer) return {};
  const std::string typed = Trim(*answer);
  std::string name = typed;
  // The question shows names in quotes, so an answer typed with them is accepted. The length test
  // keeps a lone quote from counting as both ends.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  if (name.empty()) return {};
  std::filesystem::path chosen(name);
  // The folder is added before the comparison below; otherwise a bare "Book1.xlsx" would be
  // resolved against the current directory and not match the target.
  if (!chosen.has_parent_path()) chosen = plan.target.parent_path() / chosen;
  // For a target "Book1.xlsx", the answer "Copy" becomes "Copy.xlsx" and "Book1" means the target
  // itself.
  if (!chosen.has_extension()) chosen.replace_extension(plan.target.extension());
  // Returns the plan's own spelling of the path, so the existing plan can be run as it stands.
  if (SameFile(chosen, plan.target)) return SaveAnswer{SaveAnswerKind::Replace, plan.target};
  return SaveAnswer{SaveAnswerKind::SaveElsewhere, chosen};
}

SaveRequest MakeSaveRequest(const MemoryWorkbook& constBook, const std::filesystem::path& target,
                            const WorkbookFeatures& unkept, const SaveConfirmations& confirmations) {
  auto& book = const_cast<MemoryWorkbook&>(constBook);  // only read; the interface is non-const
  SaveRequest request;
  request.source = book.path();
  request.target = target;
  request.readOnly = book.readOnly();
  request.overwriteConfirmed = confirmations.confirmed(target);
  request.unkept = unkept;
  request.sheetCount = book.sheetCount();
  // The cells are visited only for a .csv target; for other formats the flag stays false, and
  // PlanSave does not read it.
  if (FormatOfPath(target) == WorkbookFileFormat::Csv) {
    const MemorySheet* sheet = book.activeSheet();
    if (sheet != nullptr) {
      sheet->forEachCell([&](const CellAddress&, const CellView& cell) {
        // An empty number format counts as General, so plain cells do not set the flag.
        if (cell.bold || !cell.formula.empty() ||
            (cell.numberFormat != "General" && !cell.numberFormat.empty())) {
          request.hasFormatsOrFormulas = true;
        }
      });
    }
  }
  return request;
}

bool SaveConfirmations::confirmed(const std::filesystem::path& target) const {
  return confirmed_.count(NormalKey(target)) != 0;
}

void SaveConfirmations::confirm(const std::filesystem::path& target) {
  confirmed_.insert(NormalKey(target));
}

void KeepPreviousVersion(const SavePlan& plan) {
  std::error_code ec;
  // Both tests are needed: a plan for a new file has no backup path, and the target may have gone
  // since the plan was made.
  if (!plan.backup.empty() && std::filesystem::exists(plan.target, ec)) {
    // Overwrites an older backup, so just one previous version is kept.
    std::filesystem::copy_file(plan.target, plan.backup, std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (ec) {
      throw FileSaveError(plan.target, "the previous version cannot be kept as " + Quoted(plan.backup) +
                                           " (" + ec.message() + ")");
    }
  }
}

void RunSavePlan(const SavePlan& plan, const MemoryWorkbook& book, WorkbookFiles& files) {
  // Only Refuse is stopped here. An AskFirst plan runs like a Write plan, so the caller must have
  // the user's consent first.
  if (plan.decision == SaveDecision::Refuse) throw RuntimeError{kErrApplication, plan.message};
  // Must come before the save: if the copy throws, the target has not been touched.
  KeepPreviousVersion(plan);
  files.save(book, plan.target);
}

}  // namespace vlrs
