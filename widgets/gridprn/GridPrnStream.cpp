// The grid printer's stored form: its properties in the form stream and the grid it names.
#include "widgets/gridprn/GridPrnStream.h"

#include "widgets/gridprn/GridPrn.h"

namespace rowquill {
namespace {

using IntGetter = int (TCustomGridPrinter::*)() const;
using IntSetter = void (TCustomGridPrinter::*)(int);
using BoolGetter = bool (TCustomGridPrinter::*)() const;
using BoolSetter = void (TCustomGridPrinter::*)(bool);

// Registers one int property with the filer: reading calls the setter, writing calls the getter.
// It is written only when `always` is set or the value differs from `def`, so with def 0, a
// BottomMargin of 0 is left out and 5 is written.
void defineInt(TFiler& filer, TGridPrinter& p, const char* name, IntGetter get, IntSetter set,
               int def, bool always = false) {
    filer.DefineProperty(
        name, [&p, set](TReader& r) { (p.*set)(r.ReadInteger()); },
        [&p, get](TWriter& w) { w.WriteInteger((p.*get)()); }, always || (p.*get)() != def);
}

// Does the same as defineInt for a bool, with no `always` option.
void defineBool(TFiler& filer, TGridPrinter& p, const char* name, BoolGetter get, BoolSetter set,
                bool def) {
    filer.DefineProperty(
        name, [&p, set](TReader& r) { (p.*set)(r.ReadBoolean()); },
        [&p, get](TWriter& w) { w.WriteBoolean((p.*get)()); }, (p.*get)() != def);
}

} // namespace

// The properties are defined in the same order as TGridPrinter's Q_PROPERTY list, and that order
// is the order they take in the stream.
void DefineGridPrinterProperties(TGridPrinter& p, TFiler& filer, const TGridLookup& findGrid) {
    using P = TCustomGridPrinter;
    defineInt(filer, p, "BottomMargin", &P::BottomMargin, &P::SetBottomMargin, 0);
    defineBool(filer, p, "FixedLineDraw", &P::FixedLineDraw, &P::SetFixedLineDraw, true);
    defineInt(filer, p, "FooterMargin", &P::FooterMargin, &P::SetFooterMargin, 0);
    // The grid is stored by its object name, so a printer with no grid, or one whose grid has an
    // empty name, writes no Grid entry.
    const bool named = p.Grid() && !p.Grid()->objectName().isEmpty();
    filer.DefineProperty(
        "Grid",
        [&p, findGrid](TReader& r) {
            const std::string name = r.ReadIdent();
            // With an empty lookup, every stored Grid entry fails to read.
            TStringGrid* grid = findGrid ? findGrid(name) : nullptr;
            if (!grid)
                throw EFormReadError("Invalid property value: no grid named " + name);
            // SetGrid raises EInvalidOperation if a run is in progress.
            p.SetGrid(grid);
        },
        [&p](TWriter& w) { w.WriteIdent(p.Grid()->objectName().toStdString()); }, named);
    defineInt(filer, p, "HeaderMargin", &P::HeaderMargin, &P::SetHeaderMargin, 0);
    defineBool(filer, p, "HKeisen", &P::HKeisen, &P::SetHKeisen, true);
    defineInt(filer, p, "LeftMargin", &P::LeftMargin, &P::SetLeftMargin, 0);
    // Always written, even at 0. It is defined after Grid, so on reading, the stored value is set
    // after SetGrid has applied its LineHeight-0 default.
    defineInt(filer, p, "LineHeight", &P::LineHeight, &P::SetLineHeight, 0, true);
    defineInt(filer, p, "LineWidthY1", &P::LineWidthY1, &P::SetLineWidthY1, 2);
    defineInt(filer, p, "LineWidthY2", &P::LineWidthY2, &P::SetLineWidthY2, 2);
    defineInt(filer, p, "LineWidthY3", &P::LineWidthY3, &P::SetLineWidthY3, 1);
    defineInt(filer, p, "LineWidthX1", &P::LineWidthX1, &P::SetLineWidthX1, 2);
    defineInt(filer, p, "LineWidthX2", &P::LineWidthX2, &P::SetLineWidthX2, 2);
    defineInt(filer, p, "LineWidthX3", &P::LineWidthX3, &P::SetLineWidthX3, 1);
    defineInt(filer, p, "RightMargin", &P::RightMargin, &P::SetRightMargin, 0);
    defineInt(filer, p, "TopMargin", &P::TopMargin, &P::SetTopMargin, 0);
    defineBool(filer, p, "VKeisen", &P::VKeisen, &P::SetVKeisen, true);
}

std::string SaveGridPrinter(TGridPrinter& printer) {
    TWriter writer;
    // The lookup is only used when reading, so an empty one is enough for saving.
    WriteProperties(writer, [&printer](TFiler& f) { DefineGridPrinterProperties(printer, f, {}); });
    return writer.TakeData();
}

void LoadGridPrinter(TGridPrinter& printer, std::string_view stream, const TGridLookup& findGrid) {
    TReader reader(stream);
    // `findGrid` is captured by reference and is only used during this call.
    ReadProperties(reader, [&printer, &findGrid](TFiler& f) {
        DefineGridPrinterProperties(printer, f, findGrid);
    });
}

} // namespace rowquill
