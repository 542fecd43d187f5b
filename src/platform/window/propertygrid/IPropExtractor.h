#pragma once

#include "platform/kit/CPolyValue.h"

#include <cstdint>
#include <vector>

namespace krt {

class CPropertyTypeClass;

// One row an extractor offers: its id, the string id of its label, its value type and its flags.
struct TObjectProperty
{
    std::int32_t id = 0;
    std::uint32_t labelId = 0;
    CPropertyTypeClass* type = nullptr;
    std::uint32_t flags = 0;
};

enum enumExchangeMode : std::int32_t
{
    AddToTable = 1, // list the rows (DoAddPropertyToTable, in display order)
    GetValue = 2,   // write the row's current value into the record
    SetValue = 3,   // apply the record's value
    GetRange = 4,   // write the row's limits: an array of two 32-bit integers
};

// The one request an extractor answers.
struct CPropertyExchange
{
    enumExchangeMode mode = GetValue;
    std::int32_t id = 0;
    CPolyValue value;
    std::vector<TObjectProperty>* table = nullptr; // AddToTable only
};

// Lists the rows of one object and gets and sets their values through one exchange; the four calls below
// each build a record and run it.
class IPropExtractor
{
public:
    IPropExtractor() = default;
    virtual ~IPropExtractor() = default;
    IPropExtractor(const IPropExtractor&) = delete;
    IPropExtractor& operator=(const IPropExtractor&) = delete;

    virtual void Exchange(CPropertyExchange& exchange) = 0;

    std::vector<TObjectProperty> GetAllProperties();
    // The same rows into a table of the caller's, emptied first, so that a caller listing many extractors keeps
    // one buffer.
    void GetAllProperties(std::vector<TObjectProperty>& rows);
    // What the exchange writes into the value comes back; an id it does not offer leaves the value as given.
    void GetPropertyValue(std::int32_t id, CPolyValue& value);
    void SetPropertyValue(std::int32_t id, CPolyValue& value);
    void GetPropertyRange(std::int32_t id, CPolyValue& value);

protected:
    static void DoAddPropertyToTable(CPropertyExchange& exchange, std::int32_t id, std::uint32_t labelId,
                                     CPropertyTypeClass* type, std::uint32_t flags);

private:
    void Run(enumExchangeMode mode, std::int32_t id, CPolyValue& value);
};

} // namespace krt
