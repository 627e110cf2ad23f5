/*
 * Applies rotateThis once per update, so the speed follows the frame rate.
 */
#include "store/rotate_me.h"

#include "store/spin.h"

void rotateMe::update() { spinBy(transform(), rotateThis); }
