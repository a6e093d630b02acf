/*
 * Chooses where a workbook is saved and carries out the save. Each save follows a plan that
 * refuses, asks first or lets the write go ahead; CheckCanSave makes such a plan without writing,
 * so that a refusal shows early. SaveWorkbook plans, puts the question if there is one, plans
 * again with the answer, and keeps the previous version before it writes.
 */
#include "cli/workbook_save.h"

#include "base/runtime_error.h"
#include "cli/cli_error.h"
#include "cli/session.h"
#include "host/memory_host.h"
#include "platform/workbook_file_format.h"
#include "platform/workbook_files_disk.h"
#include "platform/workbook_save_plan.h"

namespace vlrs::cli {

namespace {

bool Exists(const std::filesystem::path& p) {
  // With an error_code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

std::string Quoted(const std::filesystem::path& p) {
  return "\"" + p.string() + "\"";
}

SavePlan Plan(Session& session, MemoryWorkbook& book, const std::filesystem::path& target,
              const SaveConfirmations& confirmations) {
  const std::filesystem::path source = book.path();
  // A workbook without a path has no source file whose features could be lost.
  const WorkbookFeatures unkept =
      source.empty() ? WorkbookFeatures{} : session.files().unkeptFeaturesOf(book, target);
  return PlanSave(MakeSaveRequest(book, target, unkept, confirmations), Exists);
}

// The question before a file is replaced, on one line: the console answers Yes or No.
std::string ReplaceQuestion(const SavePlan& plan) {
  std::string text = Quoted(plan.target) + " already exists and would be replaced.";
  if (plan.losses.any()) {
    text += " These cannot be kept and would be lost:";
    const auto lost = plan.losses.descriptions();
    for (std::size_t i = 0; i < lost.size(); ++i) text += (i == 0 ? " " : ", ") + lost[i];
    text += ".";
  }
  text += " The previous version would be kept as " + Quoted(plan.backup) + ". Replace it? (No saves as " +
          Quoted(plan.suggested) + ")";
  return text;
}

}  // namespace

std::filesystem::path SaveTarget(const MemoryWorkbook& constBook,
                                 const std::optional<std::filesystem::path>& output, bool addsSheet) {
  if (output) return *output;
  auto& book = const_cast<MemoryWorkbook&>(constBook);  // only read; the interface is non-const
  std::filesystem::path source = book.path();
  if (!addsSheet || FormatOfPath(source) != WorkbookFileFormat::Csv) return source;
  // "data.csv" becomes "data.xlsx"; only when that exists too is a free sibling name looked for.
  std::filesystem::path beside = source.replace_extension(".xlsx");
  return Exists(beside) ? FreeSiblingPath(beside, Exists) : beside;
}

void CheckCanSave(Session& session, MemoryWorkbook& book, const std::filesystem::path& target) {
  const SavePlan plan = Plan(session, book, target, {});
  // No confirmations were given, so a plan that would ask first passes here; only a refusal
  // throws.
  if (plan.decision == SaveDecision::Refuse)
    throw CliError("cannot save " + target.string() + ": " + plan.message);
}

std::string SaveWorkbook(Session& session, MemoryWorkbook& book, const std::filesystem::path& target) {
  SaveConfirmations confirmations;
  SavePlan plan = Plan(session, book, target, confirmations);
  if (plan.decision == SaveDecision::AskFirst) {
    std::filesystem::path next = plan.target;
    if (session.ui().confirm(ReplaceQuestion(plan))) {
      // The confirmation is tied to this path and reaches the second plan through `confirmations`.
      confirmations.confirm(next);
    } else {
      next = plan.suggested;  // free: its plan writes without a question
    }
    // The target or the confirmations have changed, so the decision and the backup name are worked
    // out afresh. This plan can refuse as well, which is why the check for Refuse comes after it.
    plan = Plan(session, book, next, confirmations);
  }
  if (plan.decision == SaveDecision::Refuse) {
    throw CliError("cannot save " + plan.target.string() + ": " + plan.message);
  }
  try {
    // This has to come before saveAs, which writes to the target's path.
    KeepPreviousVersion(plan);
    session.app().saveAs(book, plan.target.string());
  } catch (const RuntimeError& e) {
    throw CliError("cannot save " + plan.target.string() + ": " + e.description());
  }
  return plan.target.string();
}

}  // namespace vlrs::cli
