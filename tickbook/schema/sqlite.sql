-- The reference tables of the work orders.

CREATE TABLE [GeneralContractorList] (
    [CompanyID] INTEGER NOT NULL,
    [SalesRankingLY] INTEGER NULL,
    [OrderNumber] INTEGER NULL,
    [HideFlag] INTEGER NULL,
    [PrefectureID] INTEGER NULL,
    [CompanyName] TEXT NULL,
    [CompanyNameRuby] TEXT NULL,
    [PostNo] TEXT NULL,
    [Address] TEXT NULL,
    PRIMARY KEY ([CompanyID])
);

CREATE TABLE [OrderTypeList] (
    [OrderType] INTEGER NOT NULL,
    [Name] TEXT NULL,
    [OmittedName] TEXT NULL,
    [CategoryID] INTEGER NULL,
    PRIMARY KEY ([OrderType])
);

CREATE TABLE [OrderTypeMaster] (
    [CategoryID] INTEGER NOT NULL,
    [Category] TEXT NULL,
    PRIMARY KEY ([CategoryID])
);

CREATE TABLE [StructureStyleList] (
    [StructureStyleID] INTEGER NOT NULL,
    [StructureStyleName] TEXT NULL,
    [CategoryID] INTEGER NULL,
    PRIMARY KEY ([StructureStyleID])
);

CREATE TABLE [StructureStyleMaster] (
    [CategoryID] INTEGER NOT NULL,
    [Category] TEXT NULL,
    PRIMARY KEY ([CategoryID])
);

CREATE TABLE [UseList] (
    [UseID] INTEGER NOT NULL,
    [ParentID] INTEGER NULL,
    [Name] TEXT NULL,
    [CategoryID] INTEGER NULL,
    PRIMARY KEY ([UseID])
);

CREATE TABLE [UseListMaster] (
    [CategoryID] INTEGER NOT NULL,
    [Category] TEXT NULL,
    PRIMARY KEY ([CategoryID])
);

