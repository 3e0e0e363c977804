#pragma once

// A component of a pooled copy that sets itself up once, right after the
// pool has built the copy (not again when the copy is reused).
class IInitiable {
public:
    virtual ~IInitiable() = default;
    virtual void Init() = 0;
};
