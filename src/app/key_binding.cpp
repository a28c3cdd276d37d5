/*
 * Compares bindings and converts them to and from YAML; reading takes the three elements in the
 * order in which writing emits them.
 */
#include "app/key_binding.h"

bool operator==(const KeyBinding& a, const KeyBinding& b)
{
    return a.type == b.type && a.code == b.code && a.positive == b.positive;
}

YAML::Emitter& operator<<(YAML::Emitter& out, const KeyBinding& binding)
{
    return out << YAML::Flow << YAML::BeginSeq << static_cast<std::int32_t>(binding.type)
               << binding.code << binding.positive << YAML::EndSeq;
}

void operator>>(const YAML::Node& node, KeyBinding& binding)
{
    // The cast takes any integer, so an unknown type is stored without an error.
    binding.type = static_cast<BindingType>(node[0].as<std::int32_t>());
    binding.code = node[1].as<std::int32_t>();
    binding.positive = node[2].as<bool>();
}
