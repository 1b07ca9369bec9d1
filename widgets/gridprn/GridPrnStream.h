#pragma once

// The grid printer's stored form: its properties in the form stream and the grid it names.
#include "platform/stream/Filer.h"

#include <functional>
#include <string>
#include <string_view>

namespace rowquill {

class TGridPrinter;
class TStringGrid;

// Finds the grid a stored form names (a component of the same form); null when there is none.
using TGridLookup = std::function<TStringGrid*(std::string_view name)>;

// The grid printer's published settings as its form stores them, in published order: each is
// written only when it differs from its default, except LineHeight, which is always written.
// Grid is stored as the grid's name (an identifier) and found again through `findGrid` when
// read; a name that finds no grid raises EFormReadError.
void DefineGridPrinterProperties(TGridPrinter& printer, TFiler& filer, const TGridLookup& findGrid);

std::string SaveGridPrinter(TGridPrinter& printer);
// Reads a stored form into `printer`. A bad stream raises EFormStreamError.
void LoadGridPrinter(TGridPrinter& printer, std::string_view stream, const TGridLookup& findGrid);

} // namespace rowquill
