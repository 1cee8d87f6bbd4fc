#pragma once

class ParameterItemBase;

/// A new empty item of the class of the type code (ParameterItemType), made through the
/// class's run-time class; null for any other code, 0 included. The caller owns it.
ParameterItemBase* CreateParameterItem(int type);
