#pragma once
#include <map>
#include <string>
#include <string_view>

#include "gateway_pages.h"

namespace vlrs::sim {

inline constexpr std::string_view kControlPrefix = "/_sim/";

using ControlParams = std::multimap<std::string, std::string>;

// The inspection and control paths under /_sim/ (the server answers them from loopback peers only):
//   GET  /_sim/health                         "ok"
//   GET  /_sim/outbox[?format=lines][&user=U]  every recipient's message (JSON array by default)
//   GET  /_sim/requests[?format=lines]         recorded gateway requests, bodies and replies in hex
//   GET  /_sim/requests/{N|last}/body          the exact bytes of a request body
//   GET  /_sim/requests/{N|last}/reply         the exact bytes of its reply
//   GET  /_sim/balances[?format=lines]         credits per user
//   POST /_sim/balance    user=U&balance=N
//   POST /_sim/account    account=user:password[:balance[:blocked[:SENDERS]]]  (adds or replaces)
//   GET  /_sim/templates?user=U[&format=lines]
//   GET  /_sim/faults                          the faults set, by page key
//   POST /_sim/faults     page=P&kind=K[&text=T][&delay_ms=N][&persistent=1]
//   POST /_sim/faults/clear[?page=P]  (also DELETE /_sim/faults[?page=P])
//   GET  /_sim/clock                          the gateway's local moment, YYYY-MM-DDTHH:MM:SS
//   POST /_sim/clock      at=YYYY-MM-DDTHH:MM:SS  (stops the clock there)
//   POST /_sim/clock/advance   minutes=N
//   POST /_sim/reset
PageReply ServeControl(GatewayPages& pages, std::string_view method, std::string_view path,
                       const ControlParams& params);

// Fault from control parameters; throws std::invalid_argument with a message.
Fault FaultFromParams(const ControlParams& params);

std::string OutboxJson(const std::vector<OutboxMessage>& messages);
std::string OutboxLines(const std::vector<OutboxMessage>& messages);

}  // namespace vlrs::sim
