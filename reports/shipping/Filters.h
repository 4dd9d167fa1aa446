#pragma once

#include "reports/shipping/FilterState.h"

#include <span>

namespace nexar::shipping {

// What a filter holds and how its values enter a statement.
enum class FilterValue {
    Code,         // a whole number, bound as a number
    Text,         // a text, bound as text
    Lines,        // a product-line list, written in as parsed integer literals
    Days,         // a period of whole days, bound as dates
    Moments,      // a period with a time of day, bound as date-times
    DaysAsMoments // a period of whole days, bound as date-times at 00:00
};

// The one-value lookup that describes a code: table, field, key field and condition texts. A
// condition naming another filter's placeholder applies only while that code is positive.
struct CodeLookup {
    const char* table = nullptr;
    const char* field = nullptr;
    const char* keyField = nullptr;
    const char* condition = nullptr;
};

// A statement's search files and the lookup dialog's defaults (column; operator 1 "Iniciado",
// 2 "Finalizado", 3 "Contendo").
struct CodeSearch {
    const char* teamFile = nullptr;
    const char* regionFile = nullptr;
    int defaultField = 1;
    int defaultOperator = 1;
    // Region mode, for a user who sees every region.
    const char* allRegionsFile = nullptr;
};

// Everything about one filter of the shipping report, in the window's order. The window, the
// statement builder, the checks and the runner's options all read these rows.
struct FilterRow {
    const char* name; // the runner's option, and how the window's presentation finds the row
    FilterValue value;
    CodeFilter FilterState::*code = nullptr;
    TextFilter FilterState::*text = nullptr;
    DateRange FilterState::*period = nullptr;

    // Condition: the line named so in report/filters.txt and resumo/filters.txt, with its
    // parameters; team mode may name others.
    const char* line = nullptr;
    const char* param = nullptr;
    const char* paramTo = nullptr;
    const char* teamLine = nullptr;
    const char* teamParam = nullptr;
    // The report compares this one on the outer query, from this file, after the inline view.
    const char* outerFile = nullptr;
    // Only a positive code (its text sorting after "0") adds the condition.
    bool needsCode = false;
    // On with the synthetic kind, the report statement gains the order's detail columns.
    bool orderDetails = false;

    // Description label of a code, in region mode and, when it differs, in team mode; and what
    // it shows for a code of 0.
    CodeLookup lookup = {};
    CodeLookup teamLookup = {};
    const char* zeroText = "";
    // The search button's statements, and how searches write this code into others' ("{l}").
    CodeSearch search = {};
    const char* placeholder = nullptr;

    // Checks: whether it makes a report on its own; a reversed period's message; the message
    // when it is the only filter and holds no code.
    bool restricts = true;
    const char* reversedMessage = nullptr;
    const char* aloneWithoutCode = nullptr;
    // The runner refuses it with the synthetic kind, saying this.
    const char* analyticOnly = nullptr;
    const char* help = nullptr;

    bool on(const FilterState& state) const;
    bool isCode() const { return value == FilterValue::Code; }
    bool isPeriod() const { return period != nullptr; }
    bool hasDescription() const { return lookup.table != nullptr; }
    bool hasSearch() const { return search.regionFile != nullptr; }
};

// The fourteen filters, top to bottom.
std::span<const FilterRow> filterRows();
// The row of that name; raises nexar::Exception for none.
const FilterRow& filterRow(const char* name);

} // namespace nexar::shipping
