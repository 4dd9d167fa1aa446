#pragma once

#include "platform/core/Variant.h"
#include "platform/soap/Remotable.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace nexar::soap {

using UnicodeString = QString;
using WideString = QString;

// A date-time as exchanged in XML: the module's day count plus, when the text carried one, the
// offset from UTC in minutes.
class TXSDateTime : public TRemotable {
public:
    TXSDateTime() = default;
    explicit TXSDateTime(double days) : days_(days) {}

    double AsDateTime() const { return days_; }
    void setAsDateTime(double days) { days_ = days; }
    std::optional<int> utcOffsetMinutes() const { return offset_; }

    // ISO 8601 text, "yyyy-mm-ddThh:nn:ss.zzz" followed by the offset when one is known.
    QString NativeToXS() const;
    // Reads ISO 8601 text; raises Exception on anything else.
    void XSToNative(const QString& text);

    const TypeInfo& classInfo() const override;

private:
    double days_ = 0;
    std::optional<int> offset_;
};

// A decimal as exchanged in XML, kept as its canonical text so that no digit is lost.
class TXSDecimal : public TRemotable {
public:
    TXSDecimal() = default;
    // Raises Exception unless the text is a decimal number ("-12.50", "3", ".5").
    explicit TXSDecimal(const QString& text) { XSToNative(text); }

    QString DecimalString() const { return text_; }
    double AsDouble() const { return text_.toDouble(); }
    QString NativeToXS() const { return text_; }
    void XSToNative(const QString& text);

    const TypeInfo& classInfo() const override;

private:
    QString text_ = QStringLiteral("0");
};

// An XML document held by a data-contract object (the schema of a returned dataset).
class IXMLDocument {
public:
    virtual ~IXMLDocument() = default;
    virtual QString XML() const = 0;
    // Raises Exception when the text is not well-formed XML.
    virtual void setXML(const QString& text) = 0;
    // The name of the document element; empty for an empty document.
    virtual QString documentElementName() const = 0;
};
using IXMLDocumentPtr = std::shared_ptr<IXMLDocument>;

// A new empty document.
IXMLDocumentPtr NewXMLDocument();

// Base of every service interface.
class IInvokable {
public:
    virtual ~IInvokable() = default;
};

// Type descriptions of the built-in types that data-contract members and parameters use.
namespace xs {
extern const TypeInfo UnicodeString;
extern const TypeInfo WideString;
extern const TypeInfo Byte;
extern const TypeInfo SmallInt;
extern const TypeInfo Integer;
extern const TypeInfo Int64;
extern const TypeInfo Boolean;
extern const TypeInfo Double;
extern const TypeInfo Variant;
extern const TypeInfo DateTime; // TXSDateTime
extern const TypeInfo Decimal;  // TXSDecimal
extern const TypeInfo XMLDocument;
} // namespace xs

} // namespace nexar::soap
