#pragma once

#include "app/LinkTablePrinter.h"

#include <QObject>

#include <string_view>

namespace rowquill {

class TStringGrid;

// The main window's GridPrinter1 as its form stores it: BottomMargin 20, FooterMargin 20, Grid
// LinkGrid, LeftMargin 10, LineHeight 24, RightMargin 10, TopMargin 20; everything else at its
// default. The bytes live for the whole run.
std::string_view GridPrinter1Stream();

// Makes GridPrinter1 (owned by `owner`) from its stored form, bound to `linkGrid`, which must be
// named "LinkGrid".
TLinkTablePrinter* CreateGridPrinter1(QObject* owner, TStringGrid& linkGrid);

} // namespace rowquill
