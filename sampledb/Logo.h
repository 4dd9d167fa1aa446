#pragma once

#include <QByteArray>
#include <QColor>

namespace nexar::sampledb {

// A small Windows bitmap (BMP) logo: a framed badge in the company's colour, as the ERP keeps
// in NEXAR_FIS.EMPRESA.LOGOTIPO.
QByteArray logoBmp(const QColor& colour, int width = 96, int height = 48);

} // namespace nexar::sampledb
