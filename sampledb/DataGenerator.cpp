/*
 * Fills a SQLite sample database with shipping data. It first writes master data: regions, a sales
 * team, product lines, products, customers, agents, drivers and warehouse slots. It then writes
 * movements day by day: load lists with their orders, order items, boxes and entry lots, and for
 * bovine goods also slaughter lots, carcasses and production tables. MovementGenerator keeps the
 * id lists and lookup hashes built by masterData so that movements can draw random references from
 * them, so run must call the two in that order. The Scale picks the volume, and every random
 * choice comes from one Random seeded by the caller.
 */
#include "sampledb/DataGenerator.h"

#include "platform/core/DateTime.h"
#include "sampledb/Random.h"
#include "sampledb/SqliteWriter.h"

#include <QHash>
#include <QList>
#include <cmath>
#include <vector>

namespace nexar::sampledb {

namespace {

// The volume of one run: days the movements span, the box target, and how many generated
// customers, agents and drivers are added to the fixed ones.
struct Size {
    int days;
    qint64 boxes;
    int customers;
    int agents;
    int drivers;
};

// Scale::Tiny and any value not listed fall through to an all-zero size.
Size sizeOf(Scale scale) {
    switch (scale) {
    case Scale::Bench:
        return {150, 120000, 800, 24, 30};
    case Scale::Medium:
        return {75, 10000, 300, 14, 12};
    case Scale::Small:
        return {45, 3000, 120, 10, 8};
    case Scale::Tiny:
        break;
    }
    return {0, 0, 0, 0, 0};
}

// One product as the generator sees it: its sequence, its line, whether it is bovine, shelf life
// in days, the weight range of one box in kilos, and pieces per box.
struct Product {
    int seq;
    int lineSeq;
    bool bovine;
    bool quarter; // CCO: comes from a quartered carcass
    int shelfLife;
    double minKg, maxKg;
    int pieces; // per box
};

struct Company {
    int code;
    int sif;
    const char* plant; // last three characters of every box number
};

// Company 3 has sif 0, so its entry lots never get a sif and its production items get no code.
const Company kCompanies[] = {{1, 1234, "012"}, {2, 567, "045"}, {3, 0, "078"}};

const QStringList kBovineCuts = {"Picanha",    "Alcatra", "Contrafilé",  "Maminha", "Fraldinha",
                                 "Cupim",      "Costela", "Acém",        "Patinho", "Coxão Mole",
                                 "Coxão Duro", "Músculo", "Filé Mignon", "Lagarto", "Paleta"};
const QStringList kPorkCuts = {"Pernil", "Paleta", "Costela", "Bisteca", "Barriga", "Copa Lombo"};
const QStringList kOffal = {"Fígado", "Coração", "Língua", "Rabo", "Mocotó", "Bucho"};
const QStringList kCustomerKinds = {"Supermercado", "Açougue",        "Churrascaria", "Restaurante",
                                    "Mercearia",    "Casa de Carnes", "Empório",      "Atacadão"};
const QStringList kCustomerNames = {"Bom Preço",    "São Jorge",   "Central",  "Paulista",
                                    "Rio Branco",   "Santa Luzia", "Nova Era", "Boa Vista",
                                    "Estrela",      "Real",        "Do Vale",  "Três Irmãos",
                                    "Pampa",        "Primavera",   "Ipiranga", "Planalto",
                                    "Bandeirantes", "Serra Azul",  "Litoral",  "Dom Pedro"};
const QStringList kCities = {"São Paulo/SP",      "Campinas/SP",       "Ribeirão Preto/SP",
                             "Rio de Janeiro/RJ", "Belo Horizonte/MG", "Curitiba/PR",
                             "Porto Alegre/RS",   "Florianópolis/SC",  "Goiânia/GO",
                             "Brasília/DF",       "Salvador/BA",       "Recife/PE"};
const QStringList kSurnames = {"Silva",   "Santos",   "Oliveira", "Souza",  "Rodrigues", "Ferreira",
                               "Alves",   "Pereira",  "Lima",     "Gomes",  "Costa",     "Ribeiro",
                               "Martins", "Carvalho", "Rocha",    "Barbosa"};
const QStringList kFirstNames = {"João",      "Carlos",    "Paulo",  "Marcos",  "Luiz",   "André",
                                 "Sebastião", "Francisco", "Rafael", "Eduardo", "Márcio", "Valdir"};
const QStringList kObservations = {"Entregar até as 10h.",
                                   "Cliente exige laudo SIF na entrega.",
                                   "Descarga pela doca 2.",
                                   "Conferir temperatura na entrega (máx. 7 °C).",
                                   "Não aceitar caixas amassadas.",
                                   "Pagamento antecipado.",
                                   "  Agendar entrega com o comprador.",
                                   "Carga mista: resfriado e congelado."};
const QStringList kFarms = {"Fazenda Santa Rita", "Fazenda Boa Esperança", "Fazenda São Bento",
                            "Fazenda Água Limpa", "Sítio Três Marias",     "Fazenda Córrego Fundo"};

// Random digits in the shape "NN.NNN.NNN/0001-NN", for example "47.318.902/0001-65".
QString cnpj(Random& rng) {
    return QStringLiteral("%1.%2.%3/0001-%4")
        .arg(rng.between(10, 99))
        .arg(rng.between(100, 999))
        .arg(rng.between(100, 999))
        .arg(rng.between(10, 99));
}

// Three letters, a digit, a letter and two digits, for example "QKD7B42".
QString plate(Random& rng) {
    QString p;
    for (int i = 0; i < 3; ++i)
        p += QChar('A' + rng.below(26));
    p += QChar('0' + rng.below(10));
    p += QChar('A' + rng.below(26));
    p += QString::number(rng.between(10, 99));
    return p;
}

// Rounds to the gram: a draw of 17.23456 gives 17.235.
double kilos(Random& rng, double lo, double hi) {
    return std::round(rng.uniform(lo, hi) * 1000.0) / 1000.0;
}

class MovementGenerator {
public:
    MovementGenerator(SqliteWriter& writer, Scale scale, quint32 seed)
        : w_(writer), size_(sizeOf(scale)), rng_(seed) {}

    // masterData must run before movements, which picks from products_, customers_, agents_,
    // drivers_ and slotsByCompany_.
    Counts run() {
        masterData();
        movements();
        return counts_;
    }

private:
    sqlite3* db() const { return w_.handle(); }

    void masterData() {
        w_.exec(QStringLiteral(
            "INSERT INTO \"NEXAR_FIN.REGIAO_VENDA\" VALUES (4, 'Rio de Janeiro'), (5, 'Nordeste'),"
            " (6, 'Minas Gerais');"
            "INSERT INTO \"NEXAR_VEN.EQUIPE_VENDA\" VALUES (3, 'Equipe Food Service');"
            "INSERT INTO \"NEXAR_VEN.EQUIPE_VENDA_USUARIO\" VALUES (3, 'GERENTE');"
            "INSERT INTO \"NEXAR_VEN.LINHA\" VALUES (4, 15, 'Miúdos', 'MI'),"
            " (5, 21, 'Quartos Bovinos', 'QB');"));
        products();
        people();
        shelves();
    }

    // Only the generated products, from sequence 6 on, are inserted; the five reference entries
    // are added to products_ without a row of their own.
    void products() {
        // The reference products first (sequences 1 to 5), then the generated ones.
        products_ = {{1, 2, true, false, 30, 15, 22, 1},
                     {2, 2, true, false, 30, 15, 22, 1},
                     {3, 1, true, true, 30, 45, 110, 1},
                     {4, 3, false, false, 90, 18, 24, 2},
                     {5, 2, true, false, 30, 15, 22, 1}};
        Statement ins(
            db(), QStringLiteral("INSERT INTO \"NEXAR_VEN.PRODUTO\" VALUES (?1, ?2, ?3, ?4, 'KG', "
                                 "?5, ?6, ?7)"));
        int seq = 6;
        // The Product passed in is a template: add overwrites its seq with the running counter and
        // its lineSeq with line, so the 0 and line values in the templates below are not used.
        auto add = [&](int code, const QString& name, int line, Variant pieceType,
                       const QString& kind, const Product& p) {
            ins.run({seq, code, name, line, pieceType, kind, p.shelfLife});
            Product copy = p;
            copy.seq = seq++;
            copy.lineSeq = line;
            products_.push_back(copy);
        };
        int code = 1004;
        // mid(3) skips the first three bovine cuts, so the chilled series has twelve products with
        // codes 1004 to 1015.
        for (const QString& cut : kBovineCuts.mid(3))
            add(code++, cut + QStringLiteral(" Bovino Resfriado"), 2, Variant(), "CRT",
                {0, 2, true, false, 30, 12, 25, 1});
        code = 2001;
        for (const QString& cut : kBovineCuts)
            add(code++, cut + QStringLiteral(" Bovino Congelado"), 1, Variant(), "CRT",
                {0, 1, true, false, 365, 18, 28, 1});
        code = 3002;
        for (const QString& cut : kPorkCuts)
            add(code++, cut + QStringLiteral(" Suíno Congelado"), 3, Variant(), "CRT",
                {0, 3, false, false, 180, 15, 25, 1});
        code = 4001;
        for (const QString& cut : kOffal)
            add(code++, cut + QStringLiteral(" Bovino Congelado"), 4, Variant(), "MIU",
                {0, 4, true, false, 180, 8, 20, 6});
        // The three quartered products carry a piece type, while every other generated product
        // gets NULL; together with the 39 cut and offal products they fill sequences 6 to 47.
        add(206, QStringLiteral("Dianteiro Bovino"), 5, 2, "CCO",
            {0, 5, true, true, 15, 40, 95, 1});
        add(207, QStringLiteral("Traseiro Especial (Pistola)"), 5, 4, "CCO",
            {0, 5, true, true, 15, 50, 100, 1});
        add(208, QStringLiteral("Ponta de Agulha"), 5, 3, "CCO", {0, 5, true, true, 15, 20, 45, 1});
    }

    void people() {
        Statement customer(
            db(), QStringLiteral("INSERT INTO \"NEXAR_FIN.CLIENTE\" VALUES (?1, ?2, ?3, ?4, ?5)"));
        for (int i = 0; i < size_.customers; ++i) {
            // "Campinas/SP" splits into the city "Campinas" and the state "SP".
            const QStringList city = rng_.pick(kCities).split(QLatin1Char('/'));
            const QString name = rng_.pick(kCustomerKinds) + QLatin1Char(' ') +
                                 rng_.pick(kCustomerNames) + QStringLiteral(" Ltda");
            customer.run({504 + i, name, cnpj(rng_), city[0], city[1]});
            customers_.push_back(504 + i);
        }
        // Ids 501 to 503 are added to the draw list without an insert here, after the generated
        // ids from 504 up.
        customers_ += {501, 502, 503};
        Statement agent(
            db(), QStringLiteral("INSERT INTO \"NEXAR_FIN.REPRESENTANTE\" VALUES (?1, ?2, ?3)"));
        for (int i = 0; i < size_.agents; ++i) {
            const QString name = rng_.pick(kSurnames) + QLatin1Char(' ') + rng_.pick(kSurnames) +
                                 QStringLiteral(" Representações");
            // right(2) keeps the state code of the city entry, for example "SP".
            agent.run({33 + i, name, rng_.pick(kCities).right(2)});
            agents_.push_back(33 + i);
        }
        // As with customers, ids 31 and 32 and, for drivers, ids 20 and 21 are drawn from but not
        // inserted.
        agents_ += {31, 32};
        Statement driver(
            db(), QStringLiteral("INSERT INTO \"NEXAR_RH.FUNCIONARIO\" VALUES (?1, ?2, NULL, "
                                 "'MOTORISTA', NULL, 0)"));
        for (int i = 0; i < size_.drivers; ++i) {
            driver.run({22 + i, rng_.pick(kFirstNames) + QLatin1Char(' ') + rng_.pick(kSurnames) +
                                    QLatin1Char(' ') + rng_.pick(kSurnames)});
            drivers_.push_back(22 + i);
        }
        drivers_ += {20, 21};
    }

    // Each company gets 4 aisles (letters C to F) of 5 shelves, each with 4 levels of 6 positions:
    // 20 shelves and 480 slots per company. Over the three companies this gives shelf ids 3 to 62
    // and slot ids 3 to 1442.
    void shelves() {
        Statement shelf(
            db(), QStringLiteral("INSERT INTO \"NEXAR_PCP.PRATELEIRA\" VALUES (?1, ?2, ?3, ?4)"));
        Statement slot(
            db(),
            QStringLiteral("INSERT INTO \"NEXAR_PCP.ITEM_PRATELEIRA\" VALUES (?1, ?2, ?3, ?4)"));
        int shelfId = 3, slotId = 3;
        for (const Company& c : kCompanies) {
            for (int aisle = 0; aisle < 4; ++aisle) {
                for (int n = 1; n <= 5; ++n) {
                    shelf.run({shelfId, c.code, QString(QChar('C' + aisle)), n});
                    for (int level = 1; level <= 4; ++level)
                        for (int pos = 1; pos <= 6; ++pos) {
                            slot.run({slotId, shelfId, level, pos});
                            slotsByCompany_[c.code].push_back(slotId++);
                        }
                    ++shelfId;
                }
            }
        }
    }

    void movements() {
        Statement loadList(db(), QStringLiteral("INSERT INTO \"NEXAR_VEN.ROMANEIO\" VALUES "
                                                "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
        Statement order(db(), QStringLiteral("INSERT INTO \"NEXAR_VEN.PEDIDO\" VALUES "
                                             "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"));
        Statement invoice(db(), QStringLiteral("INSERT INTO \"NEXAR_MAT.NOTA_SAIDA\" VALUES "
                                               "(?1, '1', ?2, ?3, ?4, ?5)"));
        Statement item(db(), QStringLiteral("INSERT INTO \"NEXAR_VEN.ITEM_PEDIDO\" VALUES "
                                            "(?1, ?2, ?3, ?4, ?5, ?6)"));
        // These inserts are members because shipBoxes, entryLot, slaughterLotOf and productionItem
        // run them while movements loops.
        box_ = std::make_unique<Statement>(
            db(), QStringLiteral("INSERT INTO \"NEXAR_VEN.ITEM_PEDIDO_LOTE\" VALUES "
                                 "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
        lot_ = std::make_unique<Statement>(
            db(), QStringLiteral("INSERT INTO \"NEXAR_PCP.LOTE_ENTRADA\" VALUES "
                                 "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, "
                                 "?15, ?16)"));
        slaughterLot_ = std::make_unique<Statement>(
            db(), QStringLiteral("INSERT INTO \"NEXAR_PEC.LOTE_ABATE\" VALUES "
                                 "(?1, ?2, ?3, ?4, ?5, ?6)"));
        carcass_ = std::make_unique<Statement>(
            db(), QStringLiteral("INSERT INTO \"NEXAR_PEC.REGISTRO_ABATE\" VALUES "
                                 "(?1, ?2, ?3, ?4, ?5)"));
        quarter_ = std::make_unique<Statement>(
            db(), QStringLiteral("INSERT INTO \"NEXAR_PCP.QUARTEIO\" VALUES (?1, ?2, ?3, ?4, ?5)"));
        table_ = std::make_unique<Statement>(
            db(), QStringLiteral("INSERT INTO \"NEXAR_PCP.TABELA_PCP\" VALUES (?1, ?2, ?3, ?4)"));
        tableItem_ = std::make_unique<Statement>(
            db(), QStringLiteral("INSERT INTO \"NEXAR_PCP.ITEM_TABELA_PCP\" VALUES "
                                 "(?1, ?2, ?3, ?4, ?5)"));

        // Dates are day numbers as doubles; a fraction of a day is a time, so minutes are divided
        // by 1440.
        const double firstDay = datetime::fromParts(2024, 1, 2);
        // Bench gives 120000 / 150 = 800 boxes a day; the max keeps perDay at 1 or more when there
        // are fewer boxes than days.
        const qint64 perDay = std::max<qint64>(1, size_.boxes / size_.days);
        int loadListSeq = 1000, orderSeq = 10000, itemSeq = 100;
        QHash<int, int> invoiceSeq = {{1, 100000}, {2, 130000}, {3, 160000}};
        // The targets are cumulative. With Medium, perDay is 10000 / 75 = 133, and 75 days reach
        // only 9975. The loop then goes on to d = 75, which d % days maps back to the first day
        // for the last 25 boxes.
        for (int d = 0; counts_.boxes < size_.boxes; ++d) {
            const double day = firstDay + d % size_.days;
            const qint64 dayTarget = std::min(size_.boxes, (d + 1) * perDay);
            // The target is checked only between load lists, so one day can pass its target, and
            // the final count can pass size_.boxes, by the boxes of the last load list.
            while (counts_.boxes < dayTarget) {
                const Company& company = kCompanies[rng_.below(3)];
                const int region = rng_.between(1, 6);
                // About 3% of groups have no load list; they get a single order with a NULL load
                // list reference and are never invoiced.
                const bool onLoadList = !rng_.chance(0.03);
                if (onLoadList) {
                    ++loadListSeq;
                    loadList.run(
                        {loadListSeq, company.code, day + rng_.between(14 * 60, 20 * 60) / 1440.0,
                         plate(rng_),
                         rng_.chance(0.9)
                             ? Variant(QStringLiteral("L-%1").arg(rng_.between(10000, 99999)))
                             : Variant(),
                         rng_.chance(0.1)
                             ? Variant(QStringLiteral("MSKU%1").arg(rng_.between(1000000, 9999999)))
                             : Variant(),
                         drivers_[rng_.below(drivers_.size())], region});
                }
                const int orders = onLoadList ? rng_.between(1, 6) : 1;
                for (int o = 0; o < orders; ++o) {
                    ++orderSeq;
                    ++counts_.orders;
                    // Only orders on a load list can be invoiced, at 85%. Of the invoice times,
                    // 30% fall at midnight of the day and the rest between 08:00 and 18:00.
                    const bool invoiced = onLoadList && rng_.chance(0.85);
                    const double invoicedAt =
                        day + (rng_.chance(0.3) ? 0.0 : rng_.between(8 * 60, 18 * 60) / 1440.0);
                    // Every order of one load list shares its company, region and load list id;
                    // the order date lies one to five days before the shipping day.
                    order.run({orderSeq, company.code, customers_[rng_.below(customers_.size())],
                               agents_[rng_.below(agents_.size())], region, rng_.between(1, 3),
                               onLoadList ? Variant(loadListSeq) : Variant(),
                               day - rng_.between(1, 5), invoiced ? Variant(invoicedAt) : Variant(),
                               rng_.chance(0.3) ? Variant(rng_.pick(kObservations)) : Variant()});
                    const int items = rng_.between(1, 4);
                    double total = 0;
                    for (int i = 0; i < items; ++i) {
                        ++itemSeq;
                        const Product& p =
                            products_[rng_.below(static_cast<int>(products_.size()))];
                        const int boxes = rng_.between(1, 12);
                        const double price = std::round(rng_.uniform(12, 90) * 100) / 100;
                        const double weight = shipBoxes(company, p, itemSeq, boxes, day);
                        // The item quantity is boxes times pieces, and its weight is rounded to
                        // whole kilos; the invoice total below uses the unrounded weight.
                        item.run({itemSeq, orderSeq, p.seq, boxes * p.pieces, std::round(weight),
                                  price});
                        total += weight * price;
                    }
                    // The invoice numbers are counted per company, and the pre-increment makes
                    // company 1's first invoice 100001.
                    if (invoiced)
                        invoice.run({++invoiceSeq[company.code], company.code, orderSeq, invoicedAt,
                                     std::round(total * 100) / 100});
                }
            }
        }
    }

    // Writes the boxes of one order item and their entry lots; answers their weight.
    double shipBoxes(const Company& company, const Product& ordered, int itemSeq, int boxes,
                     double day) {
        // Now and then the plant ships a product of the same line in place of the ordered one.
        const Product& shipped = rng_.chance(0.05) ? sameLine(ordered) : ordered;
        // Each box gets the next global box id, which entryLot also uses as its lot id.
        double total = 0;
        for (int b = 0; b < boxes; ++b) {
            const qint64 id = ++counts_.boxes;
            // Production is one to six days before shipping. The box number is the production date
            // as yyMMdd, the id padded to seven digits and the plant: id 42 produced on 2024-01-05
            // at company 1 gives "2401050000042012".
            const double produced = day - rng_.between(1, 6);
            const QDate pd = datetime::toDate(produced);
            const QString number = pd.toString(QStringLiteral("yyMMdd")) +
                                   QStringLiteral("%1").arg(id, 7, 10, QLatin1Char('0')) +
                                   QLatin1String(company.plant);
            const double weight = kilos(rng_, shipped.minKg, shipped.maxKg);
            total += weight;
            const QList<int>& shelfSlots = slotsByCompany_[company.code];
            // Boxes are packed between 06:00 and 16:00 on the shipping day, and a quarter of them
            // get a random slot from their own company's shelves.
            box_->run({id, itemSeq, shipped.seq, number, weight, shipped.pieces,
                       day + rng_.between(6 * 60, 16 * 60) / 1440.0,
                       rng_.chance(0.25) ? Variant(shelfSlots[rng_.below(shelfSlots.size())])
                                         : Variant()});
            entryLot(company, shipped, id, weight, produced);
        }
        return total;
    }

    // Up to eight random draws; the result may be p itself, and if no draw shares its line the
    // ordered product is kept.
    const Product& sameLine(const Product& p) {
        for (int tries = 0; tries < 8; ++tries) {
            const Product& other = products_[rng_.below(static_cast<int>(products_.size()))];
            if (other.lineSeq == p.lineSeq)
                return other;
        }
        return p;
    }

    void entryLot(const Company& company, const Product& p, qint64 id, double weight,
                  double produced) {
        // Slaughter is taken as the day before production. Only bovine products get a slaughter
        // lot, which keeps the carcass row below from having a NULL lot, since every quartered
        // product is bovine.
        const double slaughtered = produced - 1;
        const Variant slaughterLot =
            p.bovine ? Variant(slaughterLotOf(company, slaughtered)) : Variant();
        // The "E" mark goes only to non-bovine lots, at 30%, and those lots get a weight drawn up
        // to 0.8 kg above the box weight.
        const bool expedition = !p.bovine && rng_.chance(0.3);
        const Variant tableItem =
            rng_.chance(0.2) ? productionItem(company, p, slaughtered) : Variant();
        lot_->run(
            {id, id, p.seq, tableItem, slaughterLot, expedition ? Variant("E") : Variant(),
             produced,
             rng_.chance(0.5) ? Variant(produced + rng_.between(300, 480) / 1440.0) : Variant(),
             produced + rng_.between(360, 1380) / 1440.0, produced + p.shelfLife,
             p.bovine && !p.quarter ? Variant(slaughtered) : Variant(),
             company.sif && rng_.chance(0.4) ? Variant(company.sif) : Variant(),
             expedition ? kilos(rng_, weight, weight + 0.8) : weight,
             rng_.chance(0.3) ? Variant(std::round(weight)) : Variant(), kilos(rng_, 0.3, 1.5),
             p.pieces});
        // Each quartered box gets a new carcass (ids from 11, by the pre-increment on carcassSeq_
        // = 10) and a row tying that carcass to the box id.
        if (p.quarter) {
            carcass_->run({++carcassSeq_, slaughterLot,
                           slaughtered + rng_.between(360, 900) / 1440.0, rng_.between(1, 400),
                           kilos(rng_, 220, 320)});
            quarter_->run({carcassSeq_, carcassSeq_, id, p.seq, weight});
        }
    }

    // There is one slaughter lot per company and day. The key day * 10 + code stays unique because
    // company codes are below 10.
    int slaughterLotOf(const Company& company, double day) {
        const qint64 key = static_cast<qint64>(day) * 10 + company.code;
        auto it = slaughterLots_.find(key);
        if (it != slaughterLots_.end())
            return it.value();
        // Ids start at 10. The number is the date as yyMMdd times 10 plus the company: 2024-01-04
        // at company 1 gives 2401041.
        const int id = 10 + static_cast<int>(slaughterLots_.size());
        const int number =
            datetime::toDate(day).toString(QStringLiteral("yyMMdd")).toInt() * 10 + company.code;
        slaughterLot_->run({id, number, company.code,
                            rng_.pick(kFarms) + QStringLiteral(" - ") + rng_.pick(kCities),
                            rng_.between(40, 180), rng_.chance(0.5) ? 1 : 0});
        slaughterLots_.insert(key, id);
        return id;
    }

    // One production table per company and week; an item per product and slaughter day.
    Variant productionItem(const Company& company, const Product& p, double slaughtered) {
        // Weeks are the day number divided by 7, and the table is dated at the first day of its
        // week.
        const int week = static_cast<int>(slaughtered) / 7;
        const qint64 tableKey = week * 10 + company.code;
        // A missing key gives 0, so the zero test means "not yet written"; this works only because
        // ids start at 10.
        int table = tables_.value(tableKey);
        if (!table) {
            table = 10 + static_cast<int>(tables_.size());
            table_->run({table, company.code,
                         QStringLiteral("OP %1 - Desossa semana %2")
                             .arg(table, 4, 10, QLatin1Char('0'))
                             .arg(datetime::toDate(week * 7.0).toString(QStringLiteral("dd/MM"))),
                         week * 7.0});
            tables_.insert(tableKey, table);
        }
        // The key is unique only while product sequences stay below 100 and company codes below
        // 10; the highest sequence here is 47.
        const qint64 itemKey = (static_cast<qint64>(slaughtered) * 100 + p.seq) * 10 + company.code;
        int item = tableItems_.value(itemKey);
        if (!item) {
            item = 10 + static_cast<int>(tableItems_.size());
            // The code is the sif in four digits, the slaughter date as ddMMyy and the item id in
            // four digits: sif 567, 2024-01-04, item 10 gives "05670401240010".
            const QString code =
                company.sif
                    ? QStringLiteral("%1%2%3")
                          .arg(company.sif, 4, 10, QLatin1Char('0'))
                          .arg(datetime::toDate(slaughtered).toString(QStringLiteral("ddMMyy")))
                          .arg(item % 10000, 4, 10, QLatin1Char('0'))
                    : QString();
            tableItem_->run(
                {item, table, p.seq, code.isEmpty() ? Variant() : Variant(code), slaughtered});
            tableItems_.insert(itemKey, item);
        }
        return item;
    }

    SqliteWriter& w_;
    Size size_;
    Random rng_;
    Counts counts_;
    std::vector<Product> products_;
    QList<int> customers_, agents_, drivers_;
    QHash<int, QList<int>> slotsByCompany_;
    QHash<qint64, int> slaughterLots_, tables_, tableItems_;
    int carcassSeq_ = 10;
    std::unique_ptr<Statement> box_, lot_, slaughterLot_, carcass_, quarter_, table_, tableItem_;
};

} // namespace

// Each call builds a new generator, so its lookup hashes and sequence counters start from the same
// values every time.
Counts generateMovements(SqliteWriter& writer, Scale scale, quint32 seed) {
    return MovementGenerator(writer, scale, seed).run();
}

} // namespace nexar::sampledb
