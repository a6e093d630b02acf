#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vlrs {

// How a press of "Send" ended, as the engines and the form's checks report it: front ends read the
// result from here instead of from the boxes or the transport.
struct SendOutcome {
  enum class Kind {
    Refused,        // an input or a row was refused before anything was posted (box says why)
    Cancelled,      // the user stopped it (Cancel, a No to a question, the preview closed)
    Failed,         // an error ended the run (box shows its description)
    NothingToSend,  // no row had a number to send to
    Posted,         // one submission went to the gateway; its reply is in gatewayReply
  };

  Kind kind = Kind::Refused;
  // The numbers of the submission (or of the preview when it was cancelled).
  std::int32_t accepted = 0;
  // The gateway's answer to the submission, as it came (empty: no reply).
  std::string gatewayReply;
  // The last box the run showed ("3 SMS Messages Sent", the refusal, the error).
  std::string box;
  // The engine's result flag: the run reached its end (a submission was answered, no row had a
  // number, or the filtered send got past its filter) rather than stopping early.
  bool completed = false;
  // A per-row schedule as the run built it row by row: the minutes and the titles, each entry
  // preceded by its separator. Nothing when the run had no per-row schedule.
  struct Schedule {
    std::string minutes;
    std::string titles;
  };
  std::optional<Schedule> perRowSchedule;

  explicit operator bool() const { return completed; }
  bool posted() const { return kind == Kind::Posted; }
};

}  // namespace vlrs
