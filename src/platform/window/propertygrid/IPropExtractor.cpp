/*
 * Turns each listing, reading, setting or range call into one CPropertyExchange record, hands it
 * to the derived class's Exchange, and gives back what that left in the table or value.
 */
#include "platform/window/propertygrid/IPropExtractor.h"

#include <utility>

namespace krt {

std::vector<TObjectProperty> IPropExtractor::GetAllProperties()
{
    std::vector<TObjectProperty> rows;
    GetAllProperties(rows);
    return rows;
}

void IPropExtractor::GetAllProperties(std::vector<TObjectProperty>& rows)
{
    rows.clear();
    CPropertyExchange exchange;
    exchange.mode = AddToTable;
    exchange.table = &rows;
    Exchange(exchange);
}

void IPropExtractor::Run(enumExchangeMode mode, std::int32_t id, CPolyValue& value)
{
    CPropertyExchange exchange;
    exchange.mode = mode;
    exchange.id = id;
    // Moved in and back out rather than copied; value holds nothing dependable while Exchange
    // runs, so an Exchange must work on exchange.value alone.
    exchange.value = std::move(value);
    Exchange(exchange);
    value = std::move(exchange.value);
}

void IPropExtractor::GetPropertyValue(std::int32_t id, CPolyValue& value)
{
    Run(GetValue, id, value);
}

void IPropExtractor::SetPropertyValue(std::int32_t id, CPolyValue& value)
{
    Run(SetValue, id, value);
}

void IPropExtractor::GetPropertyRange(std::int32_t id, CPolyValue& value)
{
    Run(GetRange, id, value);
}

void IPropExtractor::DoAddPropertyToTable(CPropertyExchange& exchange, std::int32_t id, std::uint32_t labelId,
                                          CPropertyTypeClass* type, std::uint32_t flags)
{
    // In the other modes this does nothing, so an Exchange may call it unconditionally.
    if (exchange.mode == AddToTable && exchange.table)
        exchange.table->push_back({id, labelId, type, flags});
}

} // namespace krt
