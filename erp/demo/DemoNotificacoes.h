#pragma once
// The demo's e-mail notifications: the clients' e-mail addresses by kind, the employees' own
// addresses (the senders they may choose), the notification processes with their default senders
// and templates, and a few queued e-mails, one already sent.

namespace dbserver {
class Session;
}

namespace erp::demo {

// Adds the rows on a session whose database holds the demo's entities and employees.
void addDemoNotificacoes(dbserver::Session& session);

} // namespace erp::demo
