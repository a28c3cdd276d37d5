/*
 * Empty defaults: a plain Input reads no device and saves nothing.
 */
#include "app/input.h"

Input::~Input() = default;

void Input::update() {}

void Input::keyDown(int) {}

void Input::keyUp(int) {}

void Input::setDefaultBindings() {}

void Input::saveKeyconfig() {}
