/*
 * Changes one environment variable and restores its earlier state on destruction.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets (or, with nothing, removes) an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        // Copied, because setenv may invalidate getenv's pointer. An unset variable leaves old_
        // empty, so the destructor removes it.
        if (const char* old = std::getenv(name))
            old_ = old;
        apply(value);
    }
    ~ScopedEnvironment() { apply(old_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void apply(const std::optional<std::string>& value)
    {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }

    // Only the pointer is kept, so the name must outlive the object.
    const char* name_;
    std::optional<std::string> old_;
};
