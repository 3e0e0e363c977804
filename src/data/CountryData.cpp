/*
 * Binds Code to the key alpha2 and Name to its own name; Index and IsSelected have no key, so this
 * schema leaves them alone.
 */
#include "data/CountryData.h"

const JsonSchema<CountryData>& CountryData::Schema() {
    static const JsonSchema<CountryData> schema = JsonSchema<CountryData>()
                                                      .Member("alpha2", &CountryData::Code)
                                                      .Member("Name", &CountryData::Name);
    return schema;
}
