#pragma once

#include "platform/engine/Contract.h"

// While alive, a broken contract logs and the caller goes on, as in a release build, so a test
// can check the safe fallback behind the contract.
class ReleaseContracts {
public:
    ReleaseContracts() : _wasFatal(Contract::Fatal()) { Contract::SetFatal(false); }
    ~ReleaseContracts() { Contract::SetFatal(_wasFatal); }
    ReleaseContracts(const ReleaseContracts&) = delete;
    ReleaseContracts& operator=(const ReleaseContracts&) = delete;

private:
    bool _wasFatal;
};
