// libFuzzer target: any text through the tokenizer, the parser and the translator must end in a
// translation or an EDatabaseError, never in a crash, a hang or another exception.
#include "platform/core/Exception.h"
#include "platform/oracle/catalog/Catalog.h"
#include "platform/oracle/translator/Translator.h"

#include <cstddef>
#include <cstdint>

using namespace nexar::oracle;

namespace {

// Every table exists with one column of each type; routines F (function) and P (procedure).
class AnyCatalog : public Catalog {
public:
    AnyCatalog() {
        table_.sqlName = QStringLiteral("T");
        table_.columns = {{QStringLiteral("A"), OType::Number},
                          {QStringLiteral("B"), OType::Text},
                          {QStringLiteral("C"), OType::Date}};
        function_ = {QStringLiteral("PKG.F"), true, OType::Number};
        procedure_ = {QStringLiteral("PKG.P"), false, OType::Unknown};
    }
    const Table* table(const QString&) override { return &table_; }
    const Routine* routine(const QString& name) override {
        if (name == function_.name)
            return &function_;
        if (name == procedure_.name)
            return &procedure_;
        return nullptr;
    }

private:
    Table table_;
    Routine function_;
    Routine procedure_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static AnyCatalog catalog;
    static const BindTypes binds = {{QStringLiteral("D"), OType::Date},
                                    {QStringLiteral("N"), OType::Number}};
    const QString sql =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        translate(sql, catalog, binds);
    } catch (const nexar::EDatabaseError&) {
    }
    return 0;
}
