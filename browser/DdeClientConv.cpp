/*
 * Drives one DDE conversation through a DdeServiceBackend that it does not own. SetLink records
 * the service and topic and ends any standing conversation. OpenLink connects, starting the
 * service application and retrying once. ExecuteMacro sends only over a standing conversation.
 * CloseLink, also run by the destructor, disconnects.
 */
#include "browser/DdeClientConv.h"

#include "platform/desktop/DdeServiceBackend.h"

namespace rowquill {

TDdeClientConv::~TDdeClientConv() {
    CloseLink();
}

bool TDdeClientConv::SetLink(const std::string& service, const std::string& topic) {
    CloseLink();
    service_ = service;
    topic_ = topic;
    return true;
}

bool TDdeClientConv::OpenLink() {
    // Cleared first, so StartFailed speaks only of this call, including when it returns early
    // because a conversation already stands.
    startFailed_ = false;
    if (connected_)
        return true;
    if (!backend_ || service_.empty())
        return false;
    connected_ = backend_->Connect(service_, topic_, serviceApplication_);
    // One start and one retry at most. A start that succeeds but whose retry still finds no server
    // returns false with startFailed_ left false.
    if (!connected_ && !serviceApplication_.empty()) {
        if (backend_->StartServiceApplication(serviceApplication_, serviceDocument_))
            connected_ = backend_->Connect(service_, topic_, serviceApplication_);
        else
            startFailed_ = true;
    }
    return connected_;
}

bool TDdeClientConv::ExecuteMacro(const std::string& command, bool) {
    // Nothing waits for the server's answer: the backend hands the command over and returns.
    return connected_ && backend_->Execute(command);
}

bool TDdeClientConv::Busy() const {
    return backend_ && backend_->Busy();
}

void TDdeClientConv::CloseLink() {
    if (connected_ && backend_)
        backend_->Disconnect();
    connected_ = false;
}

} // namespace rowquill
