#pragma once
// The noodle machine: the backdrop, the machine with one face per strand
// kind and its switch, the dough on its board and in the hopper, a plate
// under the nozzle, one animation per kind of noodles coming out, and the
// switch and machine sounds.
#include "tools/assetgen/ContentSet.h"

namespace assetgen {

class NoodleMachineScreen : public ContentSet {
public:
    const char* name() const override { return "noodle machine"; }
    void build(AssetWriter& out, const FontLibrary& fonts) override;
};

} // namespace assetgen
