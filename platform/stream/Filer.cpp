// TFiler: what a component registers its stored properties with, so that reading and writing a form
// go through the same definitions.
#include "platform/stream/Filer.h"

#include <string>
#include <vector>

namespace rowquill {
namespace {

// Only ASCII letters fold to lower case; other bytes must match exactly, and names of different
// lengths never match.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Collects the definitions so reading and writing can go through them in order.
class CollectingFiler : public TFiler {
public:
    struct Property {
        std::string name;
        TReaderProc read;
        TWriterProc write;
        bool hasData;
    };
    // Definitions are kept in call order; a name defined twice is kept twice, and reading uses the
    // first.
    void DefineProperty(std::string_view name, TReaderProc readData, TWriterProc writeData,
                        bool hasData) override {
        properties.push_back(
            {std::string(name), std::move(readData), std::move(writeData), hasData});
    }
    std::vector<Property> properties;
};

} // namespace

void WriteProperties(TWriter& writer, const TDefineProperties& define) {
    CollectingFiler filer;
    define(filer);
    for (const auto& p : filer.properties) {
        // A property without data or without a writer is left out entirely, its name included.
        if (!p.hasData || !p.write)
            continue;
        writer.WriteStr(p.name);
        p.write(writer);
    }
    // The list end is written even when no property was written.
    writer.WriteListEnd();
}

void ReadProperties(TReader& reader, const TDefineProperties& define) {
    CollectingFiler filer;
    define(filer);
    for (;;) {
        const std::string name = reader.ReadStr();
        // A name of length zero is the list's end, the zero byte WriteListEnd writes.
        if (name.empty())
            return;
        const CollectingFiler::Property* found = nullptr;
        for (const auto& p : filer.properties)
            if (sameName(p.name, name)) {
                found = &p;
                break;
            }
        // An unknown name stops reading, since its value's length is unknown and it cannot be
        // skipped safely here.
        if (!found || !found->read)
            throw EFormReadError("Error reading property: property " + name + " does not exist");
        found->read(reader);
    }
}

} // namespace rowquill
