#include "platform/soap/XSBuiltIns.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace nexar::soap {

namespace xs {
#define NEXAR_XS_SIMPLE(var, text)                                                                 \
    constinit const TypeInfo var{TypeKind::Simple, text, "XSBuiltIns"};
NEXAR_XS_SIMPLE(UnicodeString, "UnicodeString")
NEXAR_XS_SIMPLE(WideString, "WideString")
NEXAR_XS_SIMPLE(Byte, "Byte")
NEXAR_XS_SIMPLE(SmallInt, "SmallInt")
NEXAR_XS_SIMPLE(Integer, "Integer")
NEXAR_XS_SIMPLE(Int64, "Int64")
NEXAR_XS_SIMPLE(Boolean, "Boolean")
NEXAR_XS_SIMPLE(Double, "Double")
NEXAR_XS_SIMPLE(Variant, "Variant")
NEXAR_XS_SIMPLE(XMLDocument, "IXMLDocument")
#undef NEXAR_XS_SIMPLE
constinit const TypeInfo DateTime{TypeKind::Class, "TXSDateTime", "XSBuiltIns"};
constinit const TypeInfo Decimal{TypeKind::Class, "TXSDecimal", "XSBuiltIns"};
} // namespace xs

TRemotable::~TRemotable() = default;

const TypeInfo& TXSDateTime::classInfo() const {
    return xs::DateTime;
}

QString TXSDateTime::NativeToXS() const {
    // to the millisecond: the module's own conversion rounds to whole seconds
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const auto ms = static_cast<qint64>(std::llround(days_ * datetime::kSecondsPerDay * 1000.0));
    QString text = epoch.addMSecs(ms).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (offset_) {
        const int minutes = *offset_;
        if (minutes == 0)
            return text + QLatin1Char('Z');
        text += minutes < 0 ? QLatin1Char('-') : QLatin1Char('+');
        text += QStringLiteral("%1:%2")
                    .arg(std::abs(minutes) / 60, 2, 10, QLatin1Char('0'))
                    .arg(std::abs(minutes) % 60, 2, 10, QLatin1Char('0'));
    }
    return text;
}

void TXSDateTime::XSToNative(const QString& text) {
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,9}))?)?(Z|[+-]\d{2}:\d{2})?$)"));
    const auto match = iso.match(text.trimmed());
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    if (!match.hasMatch() || !date.isValid())
        throw Exception(QStringLiteral("'%1' is not a valid XML date-time").arg(text));
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt(),
                     match.captured(7).left(3).leftJustified(3, '0').toInt());
    if (!time.isValid())
        throw Exception(QStringLiteral("'%1' is not a valid XML date-time").arg(text));
    days_ = datetime::fromDateTime(QDateTime(date, time));
    const QString zone = match.captured(8);
    if (zone.isEmpty())
        offset_.reset();
    else if (zone == QLatin1String("Z"))
        offset_ = 0;
    else
        offset_ = (zone[0] == QLatin1Char('-') ? -1 : 1) *
                  (zone.mid(1, 2).toInt() * 60 + zone.mid(4, 2).toInt());
}

const TypeInfo& TXSDecimal::classInfo() const {
    return xs::Decimal;
}

void TXSDecimal::XSToNative(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        throw Exception(QStringLiteral("'%1' is not a valid XML decimal").arg(text));
    text_ = trimmed;
}

namespace {

class XMLDocument : public IXMLDocument {
public:
    QString XML() const override { return text_; }

    void setXML(const QString& text) override {
        QXmlStreamReader reader(text);
        QString root;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && root.isEmpty())
                root = reader.name().toString();
        }
        if (reader.hasError() && !text.trimmed().isEmpty())
            throw Exception(QStringLiteral("XML document: %1").arg(reader.errorString()));
        text_ = text;
        root_ = root;
    }

    QString documentElementName() const override { return root_; }

private:
    QString text_;
    QString root_;
};

} // namespace

IXMLDocumentPtr NewXMLDocument() {
    return std::make_shared<XMLDocument>();
}

} // namespace nexar::soap
