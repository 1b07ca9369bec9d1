#include "linktable/LinkTableEngine.h"

namespace rowquill {

int PosFrom(std::string_view, std::string_view, int) { return 0; }
std::string CopyFrom(std::string_view, int) { return {}; }

LinkTableEngine::LinkTableEngine() {}
bool LinkTableEngine::Load(std::string) { return false; }
void LinkTableEngine::ClearGrids() {}
bool LinkTableEngine::FindTables() { return false; }
bool LinkTableEngine::SplitTable(int) { return false; }
bool LinkTableEngine::IsLinkTable() const { return false; }
void LinkTableEngine::ReadFirstRow(int) {}
bool LinkTableEngine::ChooseLinkTable() { return false; }
void LinkTableEngine::ReadLinkRows() {}
void LinkTableEngine::StoreRow(int, int, bool) {}
void LinkTableEngine::StoreShownRows() {}
void LinkTableEngine::WriteTable(int) {}
bool LinkTableEngine::SaveDocument(const std::string&, std::string&) { return false; }
void LinkTableEngine::SaveDocumentTo(const ByteSink&) {}
int LinkTableEngine::InsertPosition(int) const { return 0; }
int LinkTableEngine::Insert2(int) { return 0; }
bool LinkTableEngine::Delete2(int) { return false; }

} // namespace rowquill
