#pragma once

#include <string>

namespace rowquill {

class DdeServiceBackend;

// A DDE client conversation in manual connect mode: setting the service application and the
// link only records them; OpenLink connects, starting the service application once when no
// server answers; ExecuteMacro sends a command; CloseLink ends the conversation.
class TDdeClientConv {
public:
    enum TDataMode { ddeManual, ddeAutomatic };

    // The backend is not owned and must outlive the conversation; null answers nothing.
    explicit TDdeClientConv(DdeServiceBackend* backend) : backend_(backend) {}
    ~TDdeClientConv();

    TDataMode ConnectMode = ddeManual;

    void SetServiceApplication(const std::string& line) { serviceApplication_ = line; }
    const std::string& ServiceApplication() const { return serviceApplication_; }
    // The file a service application started by OpenLink opens (none when empty), so that a
    // command about that file has nothing left to hand over.
    void SetServiceDocument(const std::string& path) { serviceDocument_ = path; }
    const std::string& ServiceDocument() const { return serviceDocument_; }
    // Records the service and topic (manual mode: no connection yet). Ends a standing
    // conversation first.
    bool SetLink(const std::string& service, const std::string& topic);
    const std::string& DdeService() const { return service_; }
    const std::string& DdeTopic() const { return topic_; }

    // Connects to the service and topic; when no server answers and a service application is
    // set, starts it and tries once more. True when a conversation stands.
    bool OpenLink();
    // True when the last OpenLink started the service application and that start failed.
    bool StartFailed() const { return startFailed_; }
    // Sends `command` as an execute transaction. With `waitFlg` false no answer is awaited.
    // False when no conversation stands.
    bool ExecuteMacro(const std::string& command, bool waitFlg);
    void CloseLink();
    bool Connected() const { return connected_; }
    // True while the backend still follows an earlier start or hand-over.
    bool Busy() const;

private:
    DdeServiceBackend* backend_;
    std::string serviceApplication_;
    std::string serviceDocument_;
    std::string service_;
    std::string topic_;
    bool connected_ = false;
    bool startFailed_ = false;
};

} // namespace rowquill
