#pragma once
// The demo's shipped boxes between orders, and a replicated pair: the workstation's database holds
// a source order with boxes and a destination order (one of its items a kit whose parts the boxes
// ship), and the master database of the pair (a demo database of its own, reached through the link
// MASTER) holds orders of the same client that only it has, one with boxes and one without.

#include <functional>
#include <string>

namespace dbserver {
class Session;
}

namespace erp::demo {

// The workstation's side: two orders with their items, boxes and the SIF of the boxes' lots.
void addDemoShippedBoxes(dbserver::Session& session);

// The master's side, on a session of a demo database that is to be the master: its own two orders.
// Nothing when they are there already.
void addDemoMasterOrders(dbserver::Session& session);

// Builds the demo database at `path` (as buildDemoDatabase) and adds the master's orders to it, so
// that a workstation's demo database reaches it as its master. Returns whether it built one.
bool buildDemoMasterDatabase(const std::string& path, const std::function<double()>& clock = {});

// The orders of the pair.
inline constexpr double kPedidoCaixasLocal = 41101;   // source, on the workstation
inline constexpr double kPedidoDestinoLocal = 41102;  // destination, on the workstation
inline constexpr double kPedidoCaixasMaster = 52001;  // source, only on the master
inline constexpr double kPedidoDestinoMaster = 52002; // destination, only on the master

} // namespace erp::demo
