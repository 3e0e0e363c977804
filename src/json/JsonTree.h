#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>

// A JSON tree, built to be written (request bodies, stored records) or kept
// as a value came. Objects keep their members in insertion order, so written
// records list their members as declared.
using Json = nlohmann::ordered_json;

// A failure to read JSON text or a value in it.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
