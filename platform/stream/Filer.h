#pragma once

// TFiler: what a component registers its stored properties with, so that reading and writing a form
// go through the same definitions.
#include "platform/stream/FormReader.h"
#include "platform/stream/FormWriter.h"

#include <functional>
#include <string_view>

namespace rowquill {

using TReaderProc = std::function<void(TReader&)>;
using TWriterProc = std::function<void(TWriter&)>;

// What a component registers its stored properties with: each property is a name with a
// function that reads its value and one that writes it. The same definitions serve for reading
// and for writing a component's properties.
class TFiler {
public:
    virtual ~TFiler() = default;
    // `hasData` false means the property is not written this time.
    virtual void DefineProperty(std::string_view name, TReaderProc readData, TWriterProc writeData,
                                bool hasData) = 0;
};

// A component's DefineProperties: registers every stored property with the filer.
using TDefineProperties = std::function<void(TFiler&)>;

// Writes each defined property that has data, in the order defined, as its name followed by its
// value, then the property list's end (a zero byte).
void WriteProperties(TWriter& writer, const TDefineProperties& define);

// Reads names and values up to the property list's end (consumed), handing each value to the
// reader of the property of that name (names compared ignoring ASCII case). An unknown name or a
// property defined without a reader raises EFormReadError.
void ReadProperties(TReader& reader, const TDefineProperties& define);

} // namespace rowquill
